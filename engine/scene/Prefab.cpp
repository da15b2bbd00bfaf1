/*
 * Wraps a layout document in a shared, read-only pointer, so copies of a Prefab share one
 * document.
 */
#include "engine/scene/Prefab.h"

namespace engine {

Prefab Prefab::Load(std::string_view resourcePath) {
    return FromDocument(LayoutLoader::Read(resourcePath));
}

Prefab Prefab::FromDocument(LayoutLoader::Document document) {
    Prefab p;
    p.document_ = std::make_shared<const LayoutLoader::Document>(std::move(document));
    return p;
}

}  // namespace engine
