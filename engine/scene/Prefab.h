#pragma once
// A prefab: a layout document kept in memory and instantiated any number of times.
//
//     auto panel = Prefab::Load("Auth/AuthLoginPanel");   // resources/Auth/AuthLoginPanel.json
//     SceneObject* root = Instantiate(panel, canvas->transform());
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/LayoutLoader.h"

namespace engine {

class Prefab {
public:
    Prefab() = default;
    // LayoutError when the resource is missing or not JSON (its content is checked on Instantiate).
    static Prefab Load(std::string_view resourcePath);
    static Prefab FromDocument(LayoutLoader::Document document);

    bool valid() const { return static_cast<bool>(document_); }
    const LayoutLoader::Document& document() const { return *document_; }
    const std::string& name() const { return document_->name; }

private:
    std::shared_ptr<const LayoutLoader::Document> document_;
};

}  // namespace engine
