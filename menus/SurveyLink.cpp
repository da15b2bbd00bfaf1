/*
 * Decides at start whether the invitation window shows, from the module's flag and a stored
 * answer, and records the answer when the link is pressed.
 */
#include "menus/SurveyLink.h"

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "kitchen/level/LevelManager.h"
#include "menus/StudyLinkSettings.h"

void SurveyLink::Fields(engine::FieldVisitor& v) {
    UrlButton::Fields(v);
    v.Field("surveyWindow", surveyWindow);
}

void SurveyLink::ShowWindow(bool shown) {
    if (engine::SceneObject* window = surveyWindow.Get()) window->SetActive(shown);
}

void SurveyLink::Start() {
    if (url.empty()) url = StudyLinkSettings::Get().generalSurveyAddress;
    const auto* module = Game::Scripts::V2::LevelManager::Instance()->selectedModule;
    if (!module || !module->showSurveyLink) {
        ShowWindow(false);
        return;
    }
    auto& store = engine::KeyValueStore::Default();
    // A stored 0 still shows the window and any other value hides it; the first run stores 0 and
    // shows it.
    if (store.HasKey(kAcceptedKey)) {
        ShowWindow(store.GetInt(kAcceptedKey) == 0);
    } else {
        store.SetInt(kAcceptedKey, 0);
        ShowWindow(true);
    }
}

void SurveyLink::OnPressed() {
    OpenUrl();
    ShowWindow(false);
    auto& store = engine::KeyValueStore::Default();
    store.SetInt(kAcceptedKey, 1);
    // Written out at once, so the answer does not depend on a later save.
    store.Save();
}
