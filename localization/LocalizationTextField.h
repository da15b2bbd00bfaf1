#pragma once
// A text component on screen as the localization registry sees it, held through weak handles so
// that the registry never keeps a text alive and notices when it is gone.
//
// The engine draws plain and rich text with one component type: a Text with supportRichText off
// is a basic text, one with it on a rich text. An element wraps one of the two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "localization/Localization.h"

namespace engine {
class SceneObject;
}

namespace Orv {

class LocalizationTextField final : public Localization::TextField {
public:
    static std::shared_ptr<LocalizationTextField> Basic(engine::ui::Text* text);
    static std::shared_ptr<LocalizationTextField> Rich(engine::ui::Text* text);

    // Every text at or under `root`, inactive objects included: the basic texts first, then the
    // rich ones, each in depth-first order.
    static std::vector<std::shared_ptr<Localization::TextField>> Under(const engine::SceneObject& root);
    // The first basic (rich) text component on the object itself, or null.
    static engine::ui::Text* BasicTextOn(const engine::SceneObject& object);
    static engine::ui::Text* RichTextOn(const engine::SceneObject& object);

    // The wrapped component (the basic one when present), or null once it is destroyed.
    engine::ui::Text* text() const;
    engine::SceneObject* gameObject() const;

    bool IsValid() const override { return text() != nullptr; }
    // The wrapped component's handle; it stays the same after the component is destroyed.
    std::uint64_t Identity() const override;
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    void RaiseListener() override;

    engine::Ref<engine::ui::Text> basicText;
    engine::Ref<engine::ui::Text> richText;
};

}  // namespace Orv
