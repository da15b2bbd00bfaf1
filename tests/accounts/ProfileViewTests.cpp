// The profile panel as a signed-in player uses it: opened through Auth::ShowProfile, shown in view
// mode, edited in place by taps and typing, saved, closed; the packaged "Auth/AuthProfilePanel"
// against the platform scripted on loopback.
#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/ProfileView.h"
#include "accounts/UserProfile.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/accounts/CreateAccountPanel.h"

namespace accounts_test {
namespace {

using Orv::Authentication::ProfileView;
using Orv::Authentication::UserProfile;

constexpr const char* kProfile = R"({"status": "success", "userProfile": {
    "ID": 31, "first_name": "Kim", "last_name": "Larsen", "nickname": "kimmy", "email": "player@example.test",
    "postcode": "8000", "city": "Aarhus", "country": "country-DK", "birth_year": "1990", "birth_month": "11",
    "birth_day": "5", "gender": "Do not wish to tell", "nationality": "country-DK",
    "employment": "employment-student", "user_login": "kim31", "education": "education-master",
    "profile_pic_url": ""}})";

class ProfileViewTest : public CreateAccountPanelTest {
public:
    ProfileViewTest() {
        std::filesystem::copy_file(
            std::filesystem::path(VELMORA_SOURCE_DIR) / "resources" / "Auth" / "AuthProfilePanel.json",
            root / "resources" / "Auth" / "AuthProfilePanel.json");
        server.Script("/user/profile/options", R"({"genders": {"female": "Female"}, "countries": {}})");
        server.Script("/user/profile", kProfile);
        server.Script("/user/profile/update", kProfile);
        Store(SignedIn("profile-token"));
    }
    static std::string P(const std::string& path) { return "AuthProfilePanel/Card/Face/" + path; }
    static std::string Value(const std::string& row) { return TextOf(P(row + "/Value")); }
    static bool Open() { return engine::ObjectPath::FindLoaded("AuthProfilePanel") != nullptr; }
    static float Alpha() {
        return Object("AuthProfilePanel").GetComponent<engine::ui::CanvasGroup>()->alpha();
    }
    // Opens the panel the way the start menu does and waits until it has faded in.
    void OpenProfile() {
        shown = Auth::ShowProfile();
        StepUntil([&] { return Open() && Alpha() == 1.0f; });
    }
    engine::Task<void> shown;
};

TEST_F(ProfileViewTest, TheProfileShowsFormattedEditsInPlaceSavesAndCloses) {
    OpenProfile();
    EXPECT_EQ(Value("Left/Name"), "Kim Larsen");
    EXPECT_EQ(TextOf(P("Left/Name/Header")), Text("Name"));
    EXPECT_FALSE(Visible(P("Left/LastName/Value")));
    EXPECT_EQ(Value("Left/DisplayName"), "kimmy");
    EXPECT_EQ(Value("Left/Email"), "player@example.test");
    EXPECT_EQ(Value("Left/Postcode"), "8000");
    EXPECT_EQ(Value("Left/City"), "Aarhus");
    EXPECT_EQ(Value("Right/BirthDate"), "5/11/1990");
    EXPECT_EQ(Value("Right/Gender"), Text("no-tell")) << "the platform's 'Do not wish to tell' is no-tell";
    EXPECT_EQ(Value("Right/Country"), Text("country-DK"));
    EXPECT_EQ(Value("Right/Education"), Text("education-master"));
    EXPECT_EQ(Value("Right/Employment"), Text("employment-student"));
    EXPECT_FALSE(Visible(P("Right/Gender/Dropdown")));
    EXPECT_FALSE(Visible(P("SaveButton")));
    for (const auto& r : server.Received()) {
        if (r.path != "/user/profile" && r.path != "/user/profile/options") continue;
        EXPECT_EQ(r.body, "sessionToken=profile-token") << r.path;
    }

    Tap(P("EditButton"));
    EXPECT_TRUE(Visible(P("SaveButton")));
    EXPECT_FALSE(Visible(P("EditButton")));
    EXPECT_EQ(TextOf(P("Left/Name/Header")), Text("FirstName"));
    EXPECT_EQ(TextOf(P("Left/LastName/Header")), Text("LastName"));
    auto input = [](const std::string& row) {
        return Object(P(row + "/Input")).GetComponent<engine::ui::InputField>()->text();
    };
    EXPECT_EQ(input("Left/Name"), "Kim");
    EXPECT_EQ(input("Left/LastName"), "Larsen");
    EXPECT_EQ(input("Left/City"), "Aarhus");
    EXPECT_FALSE(Visible(P("Left/City/Value")));
    EXPECT_TRUE(Visible(P("Right/Gender/Dropdown")));
    EXPECT_FALSE(Visible(P("Right/Gender/Value")));

    Type(P("Left/City/Input"), "Odense");
    Type(P("Left/LastName/Input"), "");
    Choose(P("Right/Gender/Dropdown"), 2);
    Choose(P("Right/BirthDate/Month"), 0);
    ASSERT_TRUE(Visible(P("SaveButton")));
    Tap(P("SaveButton"));
    StepUntil([&] { return RequestsTo("/user/profile/update") == 1; });
    EXPECT_EQ(server.Last().body,
              "sessionToken=profile-token&userData=" +
                  engine::Http::FormEncode(
                      {{"x", R"({"first_name":"Kim","last_name":"","nickname":"kimmy",)"
                             R"("postcode":"8000","city":"Odense","country":"country-DK",)"
                             R"("nationality":"country-DK","birth_day":5,"birth_month":0,)"
                             R"("birth_year":1990,"gender":"female",)"
                             R"("education":"education-master","employment":"employment-student"})"}})
                      .substr(2));
    EXPECT_EQ(Value("Left/City"), "Odense");
    EXPECT_TRUE(Visible(P("Left/City/Value")));
    EXPECT_EQ(Value("Left/Name"), "Kim") << "the full name of a first name alone";
    EXPECT_EQ(Value("Right/Gender"), Text("female"));
    EXPECT_EQ(Value("Right/BirthDate"), "5/0/1990");
    EXPECT_TRUE(Visible(P("EditButton")));

    EXPECT_FALSE(shown.IsCompleted());
    Tap(P("Header/CloseButton"));
    world.StepFrames(2);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FALSE(Open()) << "closing destroys the panel";
    ASSERT_NE(ProfileView::Instance(), nullptr) << "a new instance is made on demand";
}

TEST_F(ProfileViewTest, AFailedReadEndsShowWithItsFailureAndTheLoaderHidden) {
    server.Script("/user/profile", R"({"status": "invalid_session"})");
    shown = Auth::ShowProfile();
    Finish(shown);
    try {
        shown.GetResult();
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while fetching user profile: invalid_session");
    }
    EXPECT_EQ(Alpha(), 0.0f);
    Settle();
    EXPECT_EQ(Object("AuthProfilePanel/Loader").GetComponent<engine::ui::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(ProfileViewTest, AFailedUpdateIsLoggedAndTheEditedValuesStay) {
    OpenProfile();
    server.Script("/user/profile/update", R"({"status": "invalid_value"})");
    Tap(P("EditButton"));
    Type(P("Left/Postcode/Input"), "9000");
    Tap(P("SaveButton"));
    StepUntil([&] { return log.Contains("Error while updating user profile: invalid_value"); });
    EXPECT_EQ(Value("Left/Postcode"), "9000");
}

TEST_F(ProfileViewTest, OnlyAPlayerSignedInWithAnAccountHasAProfileToShow) {
    struct Case {
        std::string authType, token;
        bool available;
    };
    for (const Case& c : std::vector<Case>{{"wp", "t", true}, {"anon", "t", false}, {"wp", "", false}}) {
        Session s = SignedIn(c.token);
        s.authType = c.authType;
        Store(s);
        EXPECT_EQ(ProfileView::IsAvailable(), c.available) << c.authType << " '" << c.token << "'";
    }
}

TEST(ProfileFormatting, FullNamesAndTheMapOfShownTexts) {
    struct Case {
        std::string first, last, full;
    };
    for (const Case& c : std::vector<Case>{
             {"Kim", "Larsen", "Kim Larsen"}, {"Kim", "", "Kim"}, {"", "Larsen", "Larsen"}, {"", "", ""}})
        EXPECT_EQ(ProfileView::GetFullNameFromFirstAndLastNames(c.first, c.last), c.full)
            << c.first << "|" << c.last;

    UserProfile p;
    p.first_name = "Kim";
    p.nickname = "kimmy";
    p.user_login = "kim31";
    p.birth_day = "5";
    p.profile_pic_url = "https://example.test/kim.png";
    const auto shown = ProfileView::FormatUserProfile(p);
    EXPECT_EQ(shown.size(), 17u);
    EXPECT_EQ(shown.at("displayname"), "kim31") << "the display name is the login name";
    EXPECT_EQ(shown.at("nickname"), "kimmy");
    EXPECT_EQ(shown.at("fullname"), "Kim");
    EXPECT_EQ(shown.at("birth_day"), "5");
    EXPECT_EQ(shown.at("profile_pic_url"), "https://example.test/kim.png");
}

TEST_F(ProfileViewTest, AProfileIsFilledOutOnlyWhenNoShownFieldIsBlank) {
    nlohmann::json full = nlohmann::json::parse(kProfile);
    struct Case {
        std::string member, value;
        bool filled;
    };
    for (const Case& c : std::vector<Case>{{"profile_pic_url", "", true},
                                           {"city", "   ", false},
                                           {"user_login", "", false},
                                           {"birth_day", "\t", false},
                                           {"last_name", "", false}}) {
        SCOPED_TRACE(c.member);
        nlohmann::json reply = full;
        reply["userProfile"][c.member] = c.value;
        server.Script("/user/profile", reply.dump());
        engine::Task<bool> filled = ProfileView::IsUserProfileFilledOut();
        Finish(filled);
        EXPECT_EQ(filled.GetResult(), c.filled);
    }
}

}  // namespace
}  // namespace accounts_test
