/*
 * Ties one click listener to one button; the id belongs to that button, so both change together.
 */
#include "menus/ButtonListener.h"

void ButtonListener::Listen(engine::ui::Button* button, std::function<void()> onClick) {
    Remove();
    if (!button) return;
    button_ = button;
    id_ = button->onClick.AddListener(std::move(onClick));
}

void ButtonListener::Remove() {
    if (engine::ui::Button* b = button_.Get()) b->onClick.RemoveListener(id_);
    button_.Reset();
    id_ = 0;
}
