#include "engine/platform/AtomicFile.h"

#include <sys/stat.h>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

using AtomicFileTest = PlatformTest;

TEST_F(AtomicFileTest, WriteReplacesWholeFileOwnerOnly) {
    auto file = data / "deep" / "folder" / "a.json";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first version of the contents"));
    ASSERT_TRUE(AtomicFile::Write(file, "short"));
    EXPECT_EQ(AtomicFile::Read(file), "short");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string error;
    EXPECT_FALSE(AtomicFile::Read(data / "none", &error));
    EXPECT_EQ(error, "file not found");
}

TEST_F(AtomicFileTest, CrashBeforeRenameLeavesTheOldFileIntact) {
    auto file = data / "settings.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(AtomicFile::Write(file, "new"));
    AtomicFile::SimulateCrashBeforeRename(false);
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(Slurp(AtomicFile::TemporaryPath(file)), "new");  // what a killed process leaves
    EXPECT_TRUE(AtomicFile::IsTemporary(AtomicFile::TemporaryPath(file)));

    // The next write goes over the leftover and completes.
    ASSERT_TRUE(AtomicFile::Write(file, "newer"));
    EXPECT_EQ(Slurp(file), "newer");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
}

TEST_F(AtomicFileTest, SetAsideKeepsEveryCopyAndLogs) {
    auto file = data / "trelis.data";
    Put(file, "first {");
    auto first = AtomicFile::SetAside(file, "invalid JSON");
    Put(file, "second {");
    auto second = AtomicFile::SetAside(file, "invalid JSON");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->filename().string().rfind("trelis.data.corrupt-", 0), 0u);
    EXPECT_EQ(Slurp(*first), "first {");
    EXPECT_EQ(Slurp(*second), "second {");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(Count(LogSeverity::Warning, "Set aside the unreadable file"), 2);
    EXPECT_FALSE(AtomicFile::SetAside(file, "gone"));
}

}  // namespace
}  // namespace engine::testing
