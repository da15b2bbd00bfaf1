/*
 * Subscribes to menu events on the shared QEventManager and appends a fixed name for each one that
 * arrives, so a test can compare both which events came and in what order. Awake registers the
 * handlers and OnDestroy removes the same set, so an event added to one list has to be added to
 * the other. Nothing empties the list: it grows for as long as the component lives.
 */
#pragma once
// Records, in order, the menu events raised for the research data. Lives in the persistent scene.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "telemetry/MenuEvents.h"
#include "telemetry/QEventManager.h"

namespace menus_test {

class MenuEventLog : public engine::Component {
public:
    // Filled in order of arrival with literals from the handlers. Tests compare these strings
    // exactly, so changing one breaks their expectations.
    std::vector<std::string> names;
    // Holds the flag of the latest VideoPlayerClosed only. It is also false before any video has
    // closed, so check Count("VideoPlayerClosed") as well.
    bool lastClosedWasOnboarding = false;

    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 or 0: after OpenHelp, CloseHelp, OpenHelp, Count("OpenHelp") is 2,
        // and a name that was not recorded gives 0.
        for (const auto& e : names) n += e == name;
        return n;
    }

    void OnOpenHelp(const OpenHelp&) { names.push_back("OpenHelp"); }
    void OnCloseHelp(const CloseHelp&) { names.push_back("CloseHelp"); }
    void OnLevels(const ClickLevelsButton&) { names.push_back("ClickLevelsButton"); }
    void OnLink(const ClickVelmoraButtonLink&) { names.push_back("ClickVelmoraButtonLink"); }
    void OnOnboarding(const OpenOnboarding&) { names.push_back("OpenOnboarding"); }
    void OnInfo(const ClickFoodInformationVideo&) { names.push_back("ClickFoodInformationVideo"); }
    void OnPlay(const VideoPlayerPlay&) { names.push_back("VideoPlayerPlay"); }
    void OnClosed(const VideoPlayerClosed& e) {
        names.push_back("VideoPlayerClosed");
        lastClosedWasOnboarding = e.onboardingPlaying;
    }

protected:
    void Awake() override {
        auto& bus = QEventManager::instance();
        bus.AddListener<OpenHelp>(this, &MenuEventLog::OnOpenHelp);
        bus.AddListener<CloseHelp>(this, &MenuEventLog::OnCloseHelp);
        bus.AddListener<ClickLevelsButton>(this, &MenuEventLog::OnLevels);
        bus.AddListener<ClickVelmoraButtonLink>(this, &MenuEventLog::OnLink);
        bus.AddListener<OpenOnboarding>(this, &MenuEventLog::OnOnboarding);
        bus.AddListener<ClickFoodInformationVideo>(this, &MenuEventLog::OnInfo);
        bus.AddListener<VideoPlayerPlay>(this, &MenuEventLog::OnPlay);
        bus.AddListener<VideoPlayerClosed>(this, &MenuEventLog::OnClosed);
    }
    // Each removal names the same object and method as its registration, so the shared bus is not
    // left with handlers of a destroyed component.
    void OnDestroy() override {
        auto& bus = QEventManager::instance();
        bus.RemoveListener<OpenHelp>(this, &MenuEventLog::OnOpenHelp);
        bus.RemoveListener<CloseHelp>(this, &MenuEventLog::OnCloseHelp);
        bus.RemoveListener<ClickLevelsButton>(this, &MenuEventLog::OnLevels);
        bus.RemoveListener<ClickVelmoraButtonLink>(this, &MenuEventLog::OnLink);
        bus.RemoveListener<OpenOnboarding>(this, &MenuEventLog::OnOnboarding);
        bus.RemoveListener<ClickFoodInformationVideo>(this, &MenuEventLog::OnInfo);
        bus.RemoveListener<VideoPlayerPlay>(this, &MenuEventLog::OnPlay);
        bus.RemoveListener<VideoPlayerClosed>(this, &MenuEventLog::OnClosed);
    }
};

}  // namespace menus_test
