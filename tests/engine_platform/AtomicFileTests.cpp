/*
 * Checks that a write replaces a file through a temporary sibling and that a failed or competing
 * write leaves one complete version behind. Contents are mostly read back with the fixture's
 * Slurp, so the disk is judged apart from AtomicFile's own reader. Two tests fork real processes,
 * because the temporary name depends on the process id and one process alone cannot show the
 * clash.
 */
#include "engine/platform/AtomicFile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

using AtomicFileTest = PlatformTest;

// The parent folders do not exist yet, so Write has to create them. The second text is shorter
// than the first on purpose: writing over the old bytes in place would leave the tail of the long
// version behind "short".
TEST_F(AtomicFileTest, WriteReplacesWholeFileOwnerOnly) {
    auto file = data / "deep" / "folder" / "a.json";
    ASSERT_TRUE(AtomicFile::Write(file, "a long first version of the contents"));
    ASSERT_TRUE(AtomicFile::Write(file, "short"));
    EXPECT_EQ(AtomicFile::Read(file), "short");
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also carries the file type, so only the nine permission bits are compared.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    std::string error;
    EXPECT_FALSE(AtomicFile::Read(data / "none", &error));
    EXPECT_EQ(error, "file not found");
}

TEST_F(AtomicFileTest, CrashBeforeRenameLeavesTheOldFileIntact) {
    auto file = data / "settings.json";
    ASSERT_TRUE(AtomicFile::Write(file, "old"));
    // The switch stays on until it is turned off again, so the later writes of this test depend on
    // the reset two lines down.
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

// Both calls use the same name and reason in quick succession, so the new name must differ by more
// than those two. Once the file has been moved away, a further call has nothing to move and
// answers empty.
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

// Two game processes sharing one data folder each write the same file over and over.
TEST_F(AtomicFileTest, ProcessesWritingTheSameFileNeverFailEachOther) {
    auto file = data / "trelis.data";
    // The child inherits the fixture and therefore the same data folder. It has to leave through
    // _exit: returning from the test body would run TearDown and delete the folder while the
    // parent is still writing.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = true;
        // Write stands left of && so that it still runs after an earlier failure; the other way
        // round, the first failure would end the competition.
        for (int i = 0; i < 300; ++i) ok = AtomicFile::Write(file, "child") && ok;
        ::_exit(ok ? 0 : 1);
    }
    int failures = 0;
    // Failures are counted rather than asserted, so the parent always gets to waitpid and collects
    // the child.
    for (int i = 0; i < 300; ++i) failures += AtomicFile::Write(file, "parent") ? 0 : 1;
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(failures, 0);
    // WEXITSTATUS means something only after a normal exit, hence the order of the two checks.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto last = Slurp(file);
    // Either process may finish last, so both texts are right, but a mixture or a partial text is
    // not.
    EXPECT_TRUE(last == "parent" || last == "child") << last;
}

TEST_F(AtomicFileTest, LeftoversOfEndedProcessesGoThoseOfRunningOnesStay) {
    auto file = data / "game-user.data";
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // Until it is waited for, an ended child still holds its process id and would look alive.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    auto leftover = [&](long pid) {
        // On a path, += extends the file name without a separator, giving for example
        // "game-user.data.1234.atomic-tmp".
        auto path = file;
        path += "." + std::to_string(pid) + ".atomic-tmp";
        return path;
    };
    Put(leftover(ended), "half");
    Put(leftover(::getppid()), "being written");  // the test runner: still running
    // This process is running too, yet its own leftover is expected to go.
    Put(AtomicFile::TemporaryPath(file), "ours");
    Put(data / "other.data.1.atomic-tmp", "someone else's file");

    AtomicFile::RemoveLeftover(file);
    EXPECT_FALSE(std::filesystem::exists(leftover(ended)));
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
    EXPECT_TRUE(std::filesystem::exists(leftover(::getppid())));
    EXPECT_TRUE(std::filesystem::exists(data / "other.data.1.atomic-tmp"));
}

}  // namespace
}  // namespace engine::testing
