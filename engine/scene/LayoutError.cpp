/*
 * Joins the known parts of a layout error into one message and keeps each part, so that a catcher
 * can rethrow with more context.
 */
#include "engine/scene/LayoutError.h"

namespace engine {
namespace {

std::string Compose(const std::string& document, const std::string& objectPath, const std::string& field,
                    const std::string& detail) {
    std::string text;
    auto add = [&](const std::string& part) {
        if (part.empty()) return;
        if (!text.empty()) text += ": ";
        text += part;
    };
    add(document);
    if (!objectPath.empty()) add("object \"" + objectPath + "\"");
    if (!field.empty()) add("field \"" + field + "\"");
    add(detail);
    return text;
}

}  // namespace

// The base class is initialised first, so Compose reads the parameters before the members move
// from them.
LayoutError::LayoutError(std::string document, std::string objectPath, std::string field, std::string detail)
    : std::runtime_error(Compose(document, objectPath, field, detail)),
      document_(std::move(document)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      detail_(std::move(detail)) {}

}  // namespace engine
