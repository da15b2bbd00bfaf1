/*
 * Checks how a resource path without extension is resolved to a file below a root folder. The
 * fixture points the process-wide root at a temporary folder, and the tests fill it with competing
 * files. The last test clears that root so that the environment variable decides.
 */
#include "engine/platform/Resources.h"

#include <cstdlib>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

class ResourcesTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base comes first, because it sets root.
        PlatformTest::SetUp();
        resources = root / "resources";
        Resources::SetRoot(resources);
    }
    void TearDown() override {
        // An empty root returns to the default, so later tests do not look in the deleted folder.
        Resources::SetRoot({});
        PlatformTest::TearDown();
    }
    std::filesystem::path resources;
};

// Where names compete, .json and .csv win over .txt, and .txt is taken when it stands alone. A
// name with its extension finds exactly that file. A folder called AuthLoginPanel.json does not
// count as a match.
TEST_F(ResourcesTest, FindsByPathWithoutExtensionInOrder) {
    Put(resources / "Orv/settings.json", R"({"title":"Velmora"})");
    Put(resources / "Orv/settings.txt", "not me");
    Put(resources / "Orv/localization.csv", "Key,English");
    Put(resources / "Orv/localization.txt", "not me");
    Put(resources / "MenuOptions.txt", "text");
    Put(resources / "notes.md", "exact");
    std::filesystem::create_directories(resources / "Auth/AuthLoginPanel.json");  // a folder, not a file

    EXPECT_EQ(Resources::ReadText("Orv/settings"), R"({"title":"Velmora"})");
    EXPECT_EQ(*Resources::FullPath("Orv/settings"), resources / "Orv/settings.json");
    EXPECT_EQ(Resources::ReadText("Orv/localization"), "Key,English");
    EXPECT_EQ(Resources::ReadText("MenuOptions"), "text");
    EXPECT_EQ(Resources::ReadText("notes.md"), "exact");
    EXPECT_EQ(Resources::ReadText("Orv/settings.txt"), "not me");
    EXPECT_FALSE(Resources::Exists("Auth/AuthLoginPanel"));
    EXPECT_FALSE(Resources::ReadText("Orv/TrelisSettings"));
    EXPECT_TRUE(lines.empty());  // missing is an ordinary answer
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRejected) {
    // The file really exists one level above the root, so "../secret" would find it if the path
    // were followed.
    Put(root / "secret.json", "{}");
    for (const char* path : {"../secret", "/etc/passwd", "Orv/../../secret", ""}) {
        EXPECT_FALSE(Resources::ReadText(path)) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
    }
    // Four paths with two calls each make eight errors.
    EXPECT_EQ(Count(LogSeverity::Error, "rejected the resource path"), 8);
}

TEST_F(ResourcesTest, DefaultRootIsTheEnvironmentVariable) {
    const char* before = std::getenv("VELMORA_RESOURCES");
    // Copied before setenv, which may invalidate the pointer. The pointer itself is later only
    // compared with null, to tell an unset variable from an empty one.
    std::string saved = before ? before : "";
    ::setenv("VELMORA_RESOURCES", resources.c_str(), 1);
    Put(resources / "Orv/settings.json", "{}");
    // Has to follow setenv, so that the default is worked out with the new value.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), resources);
    EXPECT_TRUE(Resources::Exists("Orv/settings"));
    if (before)
        ::setenv("VELMORA_RESOURCES", saved.c_str(), 1);
    else
        ::unsetenv("VELMORA_RESOURCES");
}

}  // namespace
}  // namespace engine::testing
