#pragma once
// A picture field of a component, written in layout documents as its resource path.
#include <string>
#include <string_view>

#include "engine/render/Picture.h"
#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

inline void PictureField(engine::FieldVisitor& visitor, std::string_view name, engine::Picture& picture) {
    std::string path = picture.path();
    visitor.Field(name, path);
    if (path != picture.path()) picture = path.empty() ? engine::Picture{} : engine::Picture::Load(path);
}

}  // namespace Game::Scripts::V2
