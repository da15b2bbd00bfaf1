/*
 * Parses a server answer and filters it down to the members a target type accepts. ParseObject
 * yields the object, then Keep walks it and asks the `fits` callback about one member at a time.
 * Each candidate is wrapped by AtPath, so the target type sees it at its real depth.
 */
#include "core/SimpleJsonReader.h"

#include <vector>

namespace Orv {
namespace {

using Json = nlohmann::json;
using Path = std::vector<std::string>;

// `leaf` placed at `path` inside otherwise empty objects.
Json AtPath(const Path& path, Json leaf) {
    // Wraps from the innermost key outwards: path {"data", "id"} with leaf 5 gives {"id": 5}, then
    // {"data": {"id": 5}}.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        Json outer = Json::object();
        outer[*it] = std::move(leaf);
        leaf = std::move(outer);
    }
    return leaf;
}

Json Keep(const Json& object, Path& path, const std::function<bool(const Json&)>& fits) {
    Json kept = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        path.push_back(it.key());
        // A member that fits whole is kept without looking inside; only a refused object is
        // searched further.
        if (fits(AtPath(path, it.value()))) {
            kept[it.key()] = it.value();
        } else if (it.value().is_object()) {
            Json inner = Keep(it.value(), path, fits);
            path.pop_back();
            // Tried again because even the reduced object may be refused. `path` already names the
            // parent here, so the key is added by hand.
            if (fits(AtPath(path, Json{{it.key(), inner}}))) kept[it.key()] = std::move(inner);
            continue;
        }
        path.pop_back();
    }
    return kept;
}

}  // namespace

nlohmann::json SimpleJsonReader::ParseObject(std::string_view text) {
    Json document;
    try {
        document = engine::ParseJson(text, "server response");
    } catch (const engine::JsonError& e) {
        // The parser quotes the token it stopped at, which may be part of a token or password.
        std::string detail = e.Detail();
        if (auto quote = detail.find("; last read:"); quote != std::string::npos) detail.erase(quote);
        throw engine::JsonError(e.Document(), detail, e.Line(), e.Column());
    }
    if (!document.is_object())
        throw engine::JsonError("server response",
                                "expected a JSON object, found " + std::string(document.type_name()));
    return document;
}

nlohmann::json SimpleJsonReader::KeepWhatFits(const nlohmann::json& document, const Fits& fits) {
    Path path;
    return Keep(document, path, fits);
}

}  // namespace Orv
