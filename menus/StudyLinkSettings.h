#pragma once
// The study's outbound addresses and the survey's wait for the research data, read once from the
// packaged resource "menus/StudyLinks" (resources/menus/StudyLinks.json). Every member is optional;
// a missing or broken file is logged once and the defaults below apply.
//
// The panel survey link is built from these settings only: nothing from the page address decides
// its host or its fixed parameters, only the participant id fills "{PID}" (percent-encoded) and
// "b3" chooses between the two authored project names.
#include <string>
#include <string_view>

class StudyLinkSettings {
public:
    static constexpr std::string_view kResourcePath = "menus/StudyLinks";

    // Scheme and host of the market-research panel's survey site, without a trailing "/".
    std::string panelSurveyHost = "https://panel.velmora.example";
    // The panel's fixed parameters for this study, after "i.project={PROJECTNAME}&"; they carry
    // "pid={PID}".
    std::string panelSurveyParameters = "stat=complete&game=velmora&pid={PID}";
    // The survey for players who did not come through the panel (no "b3").
    std::string generalSurveyAddress = "https://velmora.example/survey";
    // How long the results' survey button waits for the outbox to empty before it opens anyway.
    double surveyWaitSeconds = 20.0;

    // "<host>/surveyz.aspx?i.project={PROJECTNAME}&<fixed parameters>".
    std::string PanelSurveyTemplate() const;

    // Loaded on first use.
    static const StudyLinkSettings& Get();
    // Replaces the loaded settings (tests); Reload() reads the resource again.
    static void Set(StudyLinkSettings settings);
    static void Reload();
};
