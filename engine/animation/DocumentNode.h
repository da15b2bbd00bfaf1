#pragma once
// A read-only view of one value of an animation document that knows where it sits, so every
// complaint names the document and the field:
//
//   animation/hand/Chop.json: field "tracks[0].keys[1].time": expected a number, found string "x"
//
// Failures are LayoutErrors, the one failure type of authored content.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class DocumentNode {
public:
    // `document` must outlive the node and every node taken from it.
    DocumentNode(const nlohmann::json& value, const std::string& document, std::string path = {});

    const nlohmann::json& value() const { return *value_; }
    const std::string& document() const { return *document_; }
    const std::string& path() const { return path_; }

    // Members of an object (the node must be one).
    std::optional<DocumentNode> Find(std::string_view name) const;
    DocumentNode Required(std::string_view name) const;
    // Fails on the first member not in `names` (a misspelt member is a mistake, not a comment).
    void AllowOnly(std::initializer_list<std::string_view> names) const;
    // Elements of an array (the node must be one).
    std::vector<DocumentNode> Elements() const;

    void ExpectObject() const;
    double Number() const;
    // A number from `min` to `max`.
    float NumberIn(double min, double max) const;
    bool Bool() const;
    std::string Text() const;
    std::string NonEmptyText() const;

    [[noreturn]] void Fail(const std::string& detail) const;

private:
    std::string ChildPath(std::string_view member) const;

    const nlohmann::json* value_;
    const std::string* document_;
    std::string path_;
};

}  // namespace engine
