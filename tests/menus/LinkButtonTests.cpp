// The start menu's outbound links and help panel, clicked through the packaged "StartMenuScene":
// which addresses open, what is shown by the module's flags, and the events the research data
// gets.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "menus/OstrelUrlButton.h"
#include "menus/StudyLinkSettings.h"
#include "tests/menus/MenuEventLog.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

using Game::Scripts::V2::LevelManager;

// Adds fixed study links and an event log to the packaged-menu fixture. The base constructor runs
// first and resets the store, language and query, so what is set here is in place before a test
// calls Open().
class LinkTest : public StartMenuTest {
protected:
    static constexpr const char* kHome = "Start Menu/Main Menu/Home";
    static constexpr const char* kHelp = "Start Menu/Help Panel";
    static constexpr const char* kPanelSurvey = "Start Menu/Main Menu/Level Selection/Panel Survey Button";
    static constexpr const char* kInvitation = "Start Menu/Main Menu/Home/Survey Invitation";

    // Fixed settings replace the packaged ones, so the addresses expected below hold whatever the
    // packaged file contains. The log object is created before Open() loads the menu and is marked
    // to survive scene loads, because Open() and several tests load "StartMenuScene" after this
    // point.
    LinkTest() {
        StudyLinkSettings settings;
        settings.panelSurveyHost = "https://panel.example.org";
        settings.panelSurveyParameters = "s.x=7&pid={PID}&st=done";
        settings.generalSurveyAddress = "https://www.example.org/survey";
        StudyLinkSettings::Set(settings);
        auto* logObject = engine::SceneObject::Create("MenuEventLog");
        events = logObject->AddComponent<MenuEventLog>();
        engine::DontDestroyOnLoad(logObject);
    }
    // The settings are static state that later tests would inherit, so they are loaded again here.
    // This runs before the base destructor, which resets the scenes.
    ~LinkTest() override { StudyLinkSettings::Reload(); }

    // A plain pointer to a component that belongs to its scene object. It stays usable through
    // LoadScene because that object is persistent, but not after SceneManager::Reset().
    MenuEventLog* events = nullptr;
};

// Builds the address from a button on the stack, with no scene and no fixture, so it has to set
// and reload the settings itself.
TEST(OstrelUrlButtonAddress, IsTheStudysTemplateWithTheProjectByB3AndTheEncodedPid) {
    StudyLinkSettings settings;
    settings.panelSurveyHost = "https://panel.example.org";
    settings.panelSurveyParameters = "s.x=7&pid={PID}&st=done";
    settings.generalSurveyAddress = "https://www.example.org/survey";
    StudyLinkSettings::Set(settings);
    OstrelUrlButton button;
    // The project names carry their own "&" parameters and go into the address unencoded, unlike
    // the participant id. Each expected address therefore holds several parameters before
    // "&s.x=7".
    const std::string uk = "q20101186UKrj&s=CNT01&src=185&panelas=LFP01";
    const std::string no = "q20101186enrj&s=NRD51&src=62";
    EXPECT_EQ(button.projectNameUK, uk);
    EXPECT_EQ(button.projectNameNO, no);
    // The optionals keep "not given" apart from any given text. A missing pid leaves the literal
    // {PID} in the address, while a missing b3 switches to the general survey address altogether.
    struct Case {
        std::optional<std::string> pid, b3;
        std::string expected;
    };
    const std::string base = "https://panel.example.org/surveyz.aspx?i.project=";
    // "1" picks projectNameUK and "2" picks projectNameNO; any other b3 leaves the project empty,
    // so "3" gives "i.project=&s.x=7&pid=P7&st=done". In the encoded case "&" becomes %26, "="
    // %3D, the space %20 and "#" %23, and the two UTF-8 bytes of "é" are escaped one by one as
    // %C3%A9.
    for (const auto& c : std::vector<Case>{
             {"P7", "1", base + uk + "&s.x=7&pid=P7&st=done"},
             {"P7", "2", base + no + "&s.x=7&pid=P7&st=done"},
             {"P7", "3", base + "&s.x=7&pid=P7&st=done"},
             // A participant id is one value: no parameter, fragment or other character escapes it.
             {"a&b=c d#\xC3\xA9", "1", base + uk + "&s.x=7&pid=a%26b%3Dc%20d%23%C3%A9&st=done"},
             {std::nullopt, "2", base + no + "&s.x=7&pid={PID}&st=done"},
             // Without "b3" the player did not come through the panel: the general survey.
             {"P7", std::nullopt, "https://www.example.org/survey"},
             // "b3" only chooses; its text never reaches the address.
             {"P7", "1&x=https://evil.example", base + "&s.x=7&pid=P7&st=done"},
         })
        EXPECT_EQ(button.SurveyUrl(c.pid, c.b3), c.expected)
            << c.pid.value_or("-") << " " << c.b3.value_or("-");
    // A failed EXPECT does not leave the test, so a mismatch in the table still reaches this line
    // and later tests get the packaged settings.
    StudyLinkSettings::Reload();
}

TEST(StudyLinkSettingsFile, ThePackagedSettingsAreReadAndBuildAnHttpsTemplate) {
    StudyLinkSettings::Reload();
    test_support::LogRecorder log;
    const StudyLinkSettings& s = StudyLinkSettings::Get();
    EXPECT_EQ(log.Count(engine::LogSeverity::Error) + log.Count(engine::LogSeverity::Warning), 0);
    EXPECT_EQ(s.surveyWaitSeconds, 20.0);
    EXPECT_EQ(s.PanelSurveyTemplate().rfind("https://", 0), 0u);
    // The template still holds its placeholders at this point. {PROJECTNAME} and {PID} are
    // replaced when the button builds its address, so both must be there literally.
    EXPECT_NE(s.PanelSurveyTemplate().find("/surveyz.aspx?i.project={PROJECTNAME}&"), std::string::npos);
    EXPECT_NE(s.PanelSurveyTemplate().find("pid={PID}"), std::string::npos);
    EXPECT_EQ(s.generalSurveyAddress.rfind("https://", 0), 0u);
}

TEST_F(LinkTest, ThePanelSurveyButtonWaitsForEveryLevelAndWithoutB3OpensTheGeneralSurvey) {
    Open("pid=P7");
    Click(Path(kMenu, "Home/Play Button"));
    EXPECT_TRUE(Shown(kLevels));
    EXPECT_FALSE(Shown(kPanelSurvey));

    // Every level played (each locked behind the player): the menu offers the survey.
    for (auto* level : manager->AllLevels) level->locked = true;
    // The locks are set on the level manager, which outlives the menu scene. Loading the scene
    // again gives a new menu that sees them, as on a return from the last level.
    engine::SceneManager::LoadScene("StartMenuScene");
    world.StepFrames(1);
    Click(Path(kMenu, "Home/Play Button"));
    ASSERT_TRUE(Shown(kPanelSurvey));
    EXPECT_EQ(TextOf(Path(kPanelSurvey, "Label")), "Take the survey");
    // Taken as a baseline because the count is static; the check below then measures this click
    // alone.
    const int opened = engine::Application::OpenedURLCount();
    Click(kPanelSurvey);
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://www.example.org/survey");
}

// Here prepare locks the levels before the menu loads, so the button is offered on the first visit
// without a second load. The pid in the query is decoded once and encoded again: "a%26b c" is read
// as "a&b c" and leaves as "a%26b%20c". Without the decoding it would leave as "a%2526b%20c".
TEST_F(LinkTest, ThePanelSurveyButtonCarriesTheProjectAndTheEncodedPid) {
    prepare = [](LevelManager& m) {
        for (auto* level : m.AllLevels) level->locked = true;
    };
    Open("b3=2&pid=a%26b c");
    Click(Path(kMenu, "Home/Play Button"));
    Click(kPanelSurvey);
    EXPECT_EQ(engine::Application::LastOpenedURL(),
              "https://panel.example.org/surveyz.aspx?i.project=q20101186enrj&s=NRD51&src=62"
              "&s.x=7&pid=a%26b%20c&st=done");
}

TEST_F(LinkTest, TheHelpPanelOpensScrollsAndClosesAndIsReportedForTheResearchData) {
    Open();
    EXPECT_FALSE(Shown(kHelp));
    Click(Path(kHome, "Help Button"));
    ASSERT_TRUE(Shown(kHelp));
    EXPECT_EQ(TextOf(Path(kHelp, "Card/Title")), "How to play Velmora");
    const std::string body = TextOf(Path(kHelp, "Card/Scroll View/Viewport/Content/Text"));
    EXPECT_NE(body.find("74 °C"), std::string::npos);
    EXPECT_NE(body.find("soap"), std::string::npos);
    EXPECT_EQ(events->names, std::vector<std::string>{"OpenHelp"});

    Click(Path(kHelp, "Card/Close Button"));
    EXPECT_FALSE(Shown(kHelp));
    EXPECT_EQ(events->names, (std::vector<std::string>{"OpenHelp", "CloseHelp"}));
}

TEST_F(LinkTest, TheHelpTextFollowsTheLanguage) {
    Open();
    // The language changes while the help panel is still hidden, so this also covers texts that
    // were not on screen at the time of the change.
    Orv::Localization::language(Orv::LocalizationLanguage::German);
    Click(Path(kHome, "Help Button"));
    EXPECT_EQ(TextOf(Path(kHelp, "Card/Title")), "So spielst du Velmora");
    EXPECT_NE(TextOf(Path(kHelp, "Card/Scroll View/Viewport/Content/Text")).find("Seife"), std::string::npos);
}

TEST_F(LinkTest, TheLogoLinksToTheProjectOnlyWhereTheModuleShowsIt) {
    const std::string emblem = "Start Menu/Main Menu/Top Panel/Logo/Emblem";
    Open();  // the packaged first module shows the logo
    const int opened = engine::Application::OpenedURLCount();
    Click(emblem);
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened + 1);
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://velmora.example");
    EXPECT_EQ(events->names, std::vector<std::string>{"ClickVelmoraButtonLink"});
    EXPECT_TRUE(Shown(emblem));
}

TEST_F(LinkTest, WithoutTheLogoFlagTheLinkHides) {
    // prepare must be assigned before Open(), which calls it between creating the level manager
    // and loading the menu.
    prepare = [](LevelManager& m) { m.selectedModule->ShowVelmoraLogo = false; };
    Open();
    EXPECT_FALSE(Shown("Start Menu/Main Menu/Top Panel/Logo/Emblem"));
}

TEST_F(LinkTest, TheSurveyInvitationShowsUntilTakenOnceAndOnlyWhereTheModuleOffersIt) {
    prepare = [](LevelManager& m) { m.selectedModule->showSurveyLink = true; };
    Open();
    ASSERT_TRUE(Shown(kInvitation));
    auto& store = engine::KeyValueStore::Default();
    // The fallback of -1 tells a missing key from a stored 0: showing the invitation has already
    // written 0, and taking it changes that to 1.
    EXPECT_EQ(store.GetInt("surveyAccepted", -1), 0);
    Click(Path(kInvitation, "Survey Button"));
    EXPECT_EQ(engine::Application::LastOpenedURL(), "https://www.example.org/survey");
    EXPECT_FALSE(Shown(kInvitation));
    EXPECT_EQ(store.GetInt("surveyAccepted", -1), 1);

    engine::SceneManager::LoadScene("StartMenuScene");  // a later visit: taken already
    world.StepFrames(1);
    EXPECT_FALSE(Shown(kInvitation));
    store.SetInt("surveyAccepted", 0);  // stored but not taken: offered again
    engine::SceneManager::LoadScene("StartMenuScene");
    world.StepFrames(1);
    EXPECT_TRUE(Shown(kInvitation));
}

TEST_F(LinkTest, TheInvitationStaysHiddenWithoutTheModulesFlagAndTheEmblemOpensNothing) {
    Open();  // the packaged first module has no survey invitation
    EXPECT_FALSE(Shown(kInvitation));
    // Without the module's flag the menu does not even create the key, so a module that offers the
    // survey later starts from an untouched state.
    EXPECT_FALSE(engine::KeyValueStore::Default().HasKey("surveyAccepted"));
    const int opened = engine::Application::OpenedURLCount();
    Click(Path(kHome, "EU Logo"));
    EXPECT_EQ(engine::Application::OpenedURLCount(), opened);
    EXPECT_TRUE(events->names.empty());
}

}  // namespace
}  // namespace menus_test
