#pragma once
// The one failure type of the JSON helpers: it names the document and, for syntax errors, the
// line and column, so that a bad settings file or layout document can be found at once.
#include <stdexcept>
#include <string>

namespace engine {

class JsonError : public std::runtime_error {
public:
    // line and column are 1-based; 0 means "no position" (a missing file, an unknown name).
    JsonError(std::string document, std::string detail, int line = 0, int column = 0);

    const std::string& Document() const { return document_; }
    const std::string& Detail() const { return detail_; }
    int Line() const { return line_; }
    int Column() const { return column_; }

private:
    std::string document_;
    std::string detail_;
    int line_;
    int column_;
};

}  // namespace engine
