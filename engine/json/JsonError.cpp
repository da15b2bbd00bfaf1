#include "engine/json/JsonError.h"

#include <utility>

namespace engine {
namespace {

std::string Compose(const std::string& document, const std::string& detail, int line, int column) {
    std::string text;
    if (!document.empty()) text += document + ": ";
    if (line > 0) text += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    return text + detail;
}

}  // namespace

JsonError::JsonError(std::string document, std::string detail, int line, int column)
    : std::runtime_error(Compose(document, detail, line, column)),
      document_(std::move(document)),
      detail_(std::move(detail)),
      line_(line),
      column_(column) {}

}  // namespace engine
