/*
 * Checks the application's facts, the opening of addresses, and its notifications, all through
 * static functions. Addresses are tested twice: once with a launcher function that records what it
 * is given, and once with a small script in place of the real xdg-open, to see the arguments a
 * started program receives. Notifications are raised by hand and collected in one list, so their
 * order is checked too.
 */
#include "engine/platform/Application.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

using ApplicationTest = PlatformTest;

TEST_F(ApplicationTest, HeadlessFacts) {
    // The starting values are checked before the setters below change them.
    EXPECT_EQ(Application::Platform(), Application::kLinuxPlayer);
    EXPECT_EQ(Application::AbsoluteURL(), "");
    EXPECT_EQ(Application::Reachability(), InternetReachability::ViaLocalArea);
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_FALSE(Application::Version().empty());
    Application::SetAbsoluteURL("https://play.example/velmora/?pid=abc&r=110");
    Application::SetReachability(InternetReachability::NotReachable);
    Application::SetPlatform(Application::kWebPlayer);
    EXPECT_EQ(Application::AbsoluteURL(), "https://play.example/velmora/?pid=abc&r=110");
    EXPECT_EQ(Application::Reachability(), InternetReachability::NotReachable);
    // Written as a plain number, so that a change to the constant's value is noticed.
    EXPECT_EQ(Application::Platform(), 17);
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(ApplicationTest, OpenUrlRecordsAndLaunchesOnlyWebAddressesWhenEnabled) {
    std::vector<std::string> launched;
    // Stands in for starting a browser, and its result of true is reported as success.
    Application::SetUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://survey.example/?pid=1"));
    EXPECT_EQ(Application::LastOpenedURL(), "https://survey.example/?pid=1");
    EXPECT_TRUE(launched.empty());  // headless: recorded only

    Application::SetLaunchBrowser(true);
    // The capital "HTTP" shows that the scheme is matched without regard to case.
    for (const char* url : {"https://a.example/", "HTTP://b.example/", "mailto:team@example.org"})
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    // None of these has an accepted scheme. OpenURL answers false, and the check below shows that
    // the launcher was not called for them.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "/usr/bin/xterm", ""})
        EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(launched, (std::vector<std::string>{"https://a.example/", "HTTP://b.example/",
                                                  "mailto:team@example.org"}));
    EXPECT_EQ(Application::LastOpenedURL(), "");
    // 1 + 3 + 5 calls: refused addresses are counted as well.
    EXPECT_EQ(Application::OpenedURLCount(), 9);
}

// A stand-in xdg-open on PATH records the argument it was given; shell syntax in the address
// must arrive untouched and never run.
TEST_F(ApplicationTest, XdgOpenGetsTheAddressAsOneArgumentWithoutAShell) {
    auto bin = root / "bin";
    auto record = root / "argument.txt";
    // The script writes the first argument and the argument count to a ".part" file, then renames
    // it. The final name thus appears only once the content is complete, which the waiting loop
    // below relies on.
    Put(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"" + record.string() +
                              ".part\"\nmv \"" + record.string() + ".part\" \"" + record.string() + "\"\n");
    // The script needs the execute permission to be run from PATH.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const char* before = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string savedPath = before ? before : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    // A shell would act on the semicolon, ${IFS} and $( ), and create the two files checked at the
    // end.
    const std::string url = "https://survey.example/?pid=a;touch${IFS}" + (root / "pwned").string() +
                            "&b=$(touch " + (root / "pwned2").string() + ")' \"x";
    Application::SetLaunchBrowser(true);
    bool started = Application::OpenURL(url);
    ::setenv("PATH", savedPath.c_str(), 1);
    // PATH is put back before this line, since a failed ASSERT leaves the test at once.
    ASSERT_TRUE(started);
    // The program runs on its own, so its record appears some time after OpenURL returns. The wait
    // lasts up to 500 * 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The "1" is the argument count: the address was not split.
    EXPECT_EQ(Slurp(record), url + "|1");
    EXPECT_FALSE(std::filesystem::exists(root / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(root / "pwned2"));
}

TEST_F(ApplicationTest, NotificationsReachSubscribersUntilTheyUnsubscribe) {
    std::vector<std::string> seen;
    int pause = Application::OnPause([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    int focus = Application::OnFocus([&](bool focused) { seen.push_back(focused ? "focus" : "blur"); });
    // Declared before the subscription because the handler captures it by reference. By the time
    // the handler runs, it holds the real id.
    int unload = 0;
    unload = Application::OnPageUnload([&] {
        seen.push_back("unload");
        Application::Unsubscribe(unload);  // a handler may leave while it runs
    });
    int quit = Application::OnQuit([&] { seen.push_back("quit"); });

    Application::RaisePause(true);
    EXPECT_TRUE(Application::IsPaused());
    Application::RaiseFocus(false);
    EXPECT_FALSE(Application::IsFocused());
    Application::RaisePageUnload();
    // The handler removed itself during the first call, so this one adds no second "unload".
    Application::RaisePageUnload();
    Application::RaiseQuit();
    // The handlers refer to local variables, so they must be gone before the test ends. The two
    // raises that follow must add neither "resume" nor another "quit".
    for (int id : {pause, focus, quit}) Application::Unsubscribe(id);
    Application::RaisePause(false);
    Application::RaiseQuit();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "blur", "unload", "quit"}));
}

}  // namespace
}  // namespace engine::testing
