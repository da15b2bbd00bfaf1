// The start menu's profile button: shown only when the sign-in module says a profile can be shown,
// and a click asks it to show the profile. The module is a stand-in registered by name, as the
// button finds the real one.
#include <gtest/gtest.h>

#include "core/ModuleRegistry.h"
#include "engine/async/Task.h"
#include "tests/menus/StartMenuFixture.h"

namespace menus_test {
namespace {

struct FakeProfile {};
struct FakeAuth {};

class ProfileMenuButtonTest : public StartMenuTest {
protected:
    static constexpr const char* kButton = "Start Menu/Profile Button";
    ~ProfileMenuButtonTest() override { Orv::ModuleRegistry::Clear(); }

    void Register(bool available) {
        Orv::ModuleRegistry::Register<FakeProfile>("Orv.Authentication.ProfileView", "Authentication")
            .Operation("IsAvailable", [available] { return available; });
        Orv::ModuleRegistry::Register<FakeAuth>("Orv.Authentication.Auth", "Authentication")
            .Operation("ShowProfile", [this]() -> engine::Task<void> {
                ++shown;
                co_return;
            });
    }
    int shown = 0;
};

TEST_F(ProfileMenuButtonTest, ShownToAPlayerWithAnAccountAndOpensTheProfile) {
    Register(true);
    Open();
    ASSERT_TRUE(Shown(kButton));
    Click(kButton);
    EXPECT_EQ(shown, 1);
}

TEST_F(ProfileMenuButtonTest, HiddenWithoutAnAccountOrWithoutTheSignInModule) {
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "no account" : "no sign-in module");
        Orv::ModuleRegistry::Clear();
        if (registered) Register(false);
        Open();
        EXPECT_FALSE(Shown(kButton));
        engine::SceneManager::Reset();
    }
}

}  // namespace
}  // namespace menus_test
