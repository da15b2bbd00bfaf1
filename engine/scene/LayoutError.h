#pragma once
// The one failure of reading authored content (layout documents, prefabs, settings assets read
// through the field description): it names the document, the object path and the field.
//
//   scenes/Kitchen.json: object "Kitchen/Sink": field "Sink.capacity": expected an integer, found string
//   "three"
#include <stdexcept>
#include <string>

namespace engine {

class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string document, std::string objectPath, std::string field, std::string detail);

    const std::string& document() const { return document_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }
    const std::string& detail() const { return detail_; }

private:
    std::string document_;
    std::string objectPath_;
    std::string field_;
    std::string detail_;
};

}  // namespace engine
