// What the page (and its browser tests) may ask the running game, through window.velmora in the
// page (engine/backends/web/shell.html): questions, and scripted play. The tests act through the
// page's real pointer events, at the places these answers give, or through a play script.
#include "app/WebTestHooks.h"

#include <cstdlib>

#include <emscripten.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "app/ScriptRunner.h"
#include "app/ScriptStep.h"
#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

#include "engine/platform/Device.h"
#include "engine/scene/ObjectPath.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "nlohmann/json.hpp"
#include "research_client/TrelisOutboxSender.h"

namespace {

// Answers live until the next question (ccall copies them into JavaScript strings at once).
const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

double firstSceneMs = 0.0;  // page time (performance.now) when the first scene was loaded

std::unique_ptr<velmora::ScriptRunner>& Runner() {
    static std::unique_ptr<velmora::ScriptRunner> runner;
    return runner;
}

}  // namespace

namespace velmora {

std::string WebTestHooks::Play(std::string_view text, const std::string& source) {
    if (Runner() && !Runner()->Done()) return "a script is already running";
    try {
        auto steps = ScriptStep::Parse(text, source);
        ScriptRunner::Options options;
        options.source = source;
        Runner() = std::make_unique<ScriptRunner>(std::move(steps), std::move(options));
    } catch (const ScriptError& e) {
        return e.what();
    }
    Runner()->Start();
    engine::Log::Info("velmora-web: playing " + source);
    return "";
}

void WebTestHooks::MarkFirstScene() {
    if (firstSceneMs == 0.0) firstSceneMs = emscripten_get_now();
}

std::string WebTestHooks::PlayResource(const std::string& path) {
    std::filesystem::path relative(path);
    bool inside = !path.empty() && relative.is_relative() && relative.extension() == ".json";
    for (const auto& part : relative)
        if (part == ".." || part == ".") inside = false;
    if (!inside) return "script=" + path + ": expected a packaged script such as scripts/NAME.json";
    std::ifstream in(engine::Resources::Root() / relative, std::ios::binary);
    if (!in) return "script=" + path + ": no such packaged script";
    std::ostringstream text;
    text << in.rdbuf();
    return Play(text.str(), path);
}

}  // namespace velmora

extern "C" {

// {"x", "y"}: the centre of the button at this object path in canvas pixels (origin bottom
// left), when it is shown and interactable; else {"problem"}.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_locate(const char* path) {
    nlohmann::json answer;
    auto* object = engine::ObjectPath::FindLoaded(path ? path : "");
    auto* rect = object ? dynamic_cast<engine::ui::RectTransform*>(object->transform()) : nullptr;
    auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (!object)
        answer["problem"] = "no such object";
    else if (!object->activeInHierarchy())
        answer["problem"] = "not shown";
    else if (!rect)
        answer["problem"] = "not on a screen canvas";
    else if (button && !button->IsInteractable())
        answer["problem"] = "not interactable";
    else {
        auto corners = rect->GetWorldCorners();
        answer["x"] = (corners[0].x + corners[2].x) / 2.0f;
        answer["y"] = (corners[0].y + corners[2].y) / 2.0f;
    }
    return Answer(answer.dump());
}

// Sets the slider at this object path as a drag would ("" when done, else why not): the sound
// test moves the volume sliders with it.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_set_slider(const char* path, const char* value) {
    auto* object = engine::ObjectPath::FindLoaded(path ? path : "");
    auto* slider = object ? object->GetComponent<engine::ui::Slider>() : nullptr;
    if (!slider) return Answer("no slider there");
    if (!object->activeInHierarchy()) return Answer("not shown");
    slider->SetValue(std::strtof(value ? value : "", nullptr));
    return Answer("");
}

// "" when the script started, else why not.
EMSCRIPTEN_KEEPALIVE const char* velmora_web_play(const char* text) {
    return Answer(velmora::WebTestHooks::Play(text ? text : "", "the page's script"));
}

// The summary of the last script once it is done (its "result", "failure", rows...), else "".
EMSCRIPTEN_KEEPALIVE const char* velmora_web_script_result() {
    auto& runner = Runner();
    return Answer(runner && runner->Done() ? runner->Summary().dump() : std::string());
}

EMSCRIPTEN_KEEPALIVE double velmora_web_first_scene_ms() {
    return firstSceneMs;
}

// The names of the loaded scenes, as a JSON array (a scene loaded on top is not the active one).
EMSCRIPTEN_KEEPALIVE const char* velmora_web_scenes() {
    auto names = nlohmann::json::array();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        names.push_back(engine::SceneManager::GetSceneAt(i).name());
    return Answer(names.dump());
}

EMSCRIPTEN_KEEPALIVE const char* velmora_web_scene() {
    return Answer(engine::SceneManager::GetActiveScene().name());
}

// Research rows not yet accepted by the service (staged or on disk), -1 before any outbox is open.
EMSCRIPTEN_KEEPALIVE int velmora_web_outbox_pending() {
    if (!Orv::DataCollection::TrelisOutboxSender::IsRunning()) return -1;
    auto outbox = Orv::DataCollection::TrelisOutboxSender::Current();
    return outbox ? static_cast<int>(outbox->PendingRows()) : -1;
}
}
