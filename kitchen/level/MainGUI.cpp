#include "kitchen/level/MainGUI.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void MainGUI::Fields(engine::FieldVisitor& v) {
    v.Field("Canvas", Canvas);
}

void MainGUI::Start() {
    if (!Canvas) Canvas = GetComponent<engine::ui::Canvas>();
    ShowGui(true);
}

void MainGUI::ShowGui(bool show) {
    if (auto* canvas = Canvas.Get()) canvas->SetEnabled(show);
}

}  // namespace Game::Scripts::V2
