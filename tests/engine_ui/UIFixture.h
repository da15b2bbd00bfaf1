#pragma once
// A fresh world for UI tests: input and rendering installed (headless), the UI's component names
// registered, a 1000 x 500 screen, and an overlay canvas ("Canvas") at scale 1, so that canvas
// units are screen pixels (origin bottom left).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DComponents.h"
#include "engine/platform/Device.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIComponents.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

class UIFixture : public ::testing::Test {
protected:
    UIFixture() {
        engine::RenderPipeline::Install();
        engine::Picture::ResetForTests();
        engine::RenderComponents::Register();
        engine::Physics2DComponents::Register();
        engine::ui::UIComponents::Register();
        engine::Input::Install();
        engine::Device::SetScreen(1000, 500, 96.0f);
        canvas = world.CreateWith<engine::ui::Canvas>("Canvas");
        canvas->UpdateLayout();
    }
    ~UIFixture() override { engine::Device::ResetFacts(); }

    engine::Transform* root() const { return canvas->transform(); }

    // An element with point anchors at `anchor` (also its pivot), placed `position` from it.
    engine::ui::RectTransform* Element(const std::string& name, engine::Vector2 anchor,
                                       engine::Vector2 position, engine::Vector2 size,
                                       engine::Transform* parent = nullptr) {
        return engine::ui::UIBuilder::CreateAt(name, parent ? parent : root(), anchor, position, size);
    }
    // An image covering the rectangle from `lowerLeft`, `size` big, in canvas units.
    engine::ui::Image* ImageAt(const std::string& name, engine::Vector2 lowerLeft, engine::Vector2 size,
                               engine::Transform* parent = nullptr) {
        auto* rt = Element(name, {0, 0}, lowerLeft, size, parent);
        return rt->gameObject()->AddComponent<engine::ui::Image>();
    }
    engine::ui::Text* TextIn(engine::Transform* parent, const std::string& text, int fontSize = 20) {
        auto* rt = engine::ui::UIBuilder::CreateStretched("Text", parent);
        auto* t = rt->gameObject()->AddComponent<engine::ui::Text>();
        t->fontSize = fontSize;
        t->SetText(text);
        return t;
    }

    void Click(engine::Vector2 screen) {
        engine::Input::SimulateClick(screen);
        world.StepFrames(1);
    }
    void Key(const char* key) {
        engine::Input::SimulateKeyPress(key);
        world.StepFrames(1);
    }
    void Type(const char* text) {
        engine::Input::SimulateText(text);
        world.StepFrames(1);
    }

    const engine::DrawList& Frame() {
        world.StepFrames(1);
        return engine::RenderPipeline::LastDrawList();
    }
    // Screen rectangle of an element (canvas units = pixels here).
    static engine::RectF ScreenRect(const engine::ui::RectTransform& rt) {
        auto c = rt.GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    test_support::TestWorld world;
    engine::ui::Canvas* canvas = nullptr;
};

}  // namespace ui_test
