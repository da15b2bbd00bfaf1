/*
 * Wraps text components for the localization registry. Basic and Rich each fill one of the two
 * weak references, and Under builds wrappers for a whole subtree. Reading, writing and raising the
 * listener resolve the reference anew through text(), so after the component is destroyed they
 * yield an empty string or do nothing.
 */
#include "localization/LocalizationTextField.h"

#include "engine/scene/SceneObject.h"
#include "localization/LocalizationListener.h"

namespace Orv {

namespace {

engine::ui::Text* FirstText(const engine::SceneObject& object, bool rich) {
    for (engine::ui::Text* text : object.GetComponents<engine::ui::Text>())
        if (text->supportRichText == rich) return text;
    return nullptr;
}

}  // namespace

std::shared_ptr<LocalizationTextField> LocalizationTextField::Basic(engine::ui::Text* text) {
    auto field = std::make_shared<LocalizationTextField>();
    field->basicText = text;
    return field;
}

std::shared_ptr<LocalizationTextField> LocalizationTextField::Rich(engine::ui::Text* text) {
    auto field = std::make_shared<LocalizationTextField>();
    field->richText = text;
    return field;
}

std::vector<std::shared_ptr<Localization::TextField>> LocalizationTextField::Under(
    const engine::SceneObject& root) {
    const std::vector<engine::ui::Text*> texts = root.GetComponentsInChildren<engine::ui::Text>(true);
    std::vector<std::shared_ptr<Localization::TextField>> elements;
    elements.reserve(texts.size());
    // Two passes over one list put the basic texts first and keep the order within each kind: rich
    // A, basic B, rich C becomes B, A, C.
    for (engine::ui::Text* text : texts)
        if (!text->supportRichText) elements.push_back(Basic(text));
    for (engine::ui::Text* text : texts)
        if (text->supportRichText) elements.push_back(Rich(text));
    return elements;
}

engine::ui::Text* LocalizationTextField::BasicTextOn(const engine::SceneObject& object) {
    return FirstText(object, false);
}

engine::ui::Text* LocalizationTextField::RichTextOn(const engine::SceneObject& object) {
    return FirstText(object, true);
}

engine::ui::Text* LocalizationTextField::text() const {
    // A Rich element has no basic text and falls through to the second reference.
    if (engine::ui::Text* basic = basicText.Get()) return basic;
    return richText.Get();
}

engine::SceneObject* LocalizationTextField::gameObject() const {
    engine::ui::Text* t = text();
    return t ? t->gameObject() : nullptr;
}

std::uint64_t LocalizationTextField::Identity() const {
    // Tests IsEmpty() rather than Get(), so that a basic element whose component is gone still
    // answers with its own handle and not the unused rich one.
    const engine::ObjectHandle handle = basicText.IsEmpty() ? richText.handle() : basicText.handle();
    // Index in the upper half, generation in the lower: index 5, generation 2 gives
    // 0x0000000500000002. A generation must fit in 32 bits to stay clear of the index, which is
    // widened before the shift so that its bits are kept.
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

std::string LocalizationTextField::GetText() const {
    engine::ui::Text* t = text();
    return t ? t->text() : std::string();
}

void LocalizationTextField::SetText(const std::string& value) {
    if (engine::ui::Text* t = text()) t->SetText(value);
}

void LocalizationTextField::RaiseListener() {
    if (engine::SceneObject* object = gameObject()) LocalizationListener::RaiseOn(*object);
}

}  // namespace Orv
