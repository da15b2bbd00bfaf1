#include "engine/platform/FolderLock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

using FolderLockTest = PlatformTest;
using Outcome = FolderLock::Outcome;

// The claim a game holds on its outbox folder: another process is refused while the holder lives,
// and the kernel frees it when the holder is killed.
TEST_F(FolderLockTest, AFolderIsHeldByOneProcessUntilItEndsHoweverItEnds) {
    const auto folder = data / "run";
    std::filesystem::create_directories(folder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FolderLock lock;
        const char outcome = static_cast<char>(FolderLock::TryAcquire(folder, lock));
        if (::write(ready[1], &outcome, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char outcome = -1;
    ASSERT_EQ(::read(ready[0], &outcome, 1), 1);
    EXPECT_EQ(static_cast<Outcome>(outcome), Outcome::Acquired);

    FolderLock mine;
    EXPECT_EQ(FolderLock::TryAcquire(folder, mine), Outcome::HeldElsewhere);
    EXPECT_FALSE(mine.held());
    ::kill(holder, SIGKILL);
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(FolderLock::TryAcquire(folder, mine), Outcome::Acquired);
    EXPECT_TRUE(mine.held());
    ::close(ready[0]);
    ::close(ready[1]);

    // Without `create`, a folder whose lock file is not there yet is left to its maker.
    const auto fresh = data / "fresh";
    std::filesystem::create_directories(fresh);
    FolderLock other;
    EXPECT_EQ(FolderLock::TryAcquire(fresh, other, false), Outcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(fresh / FolderLock::kFileName));
}

}  // namespace
}  // namespace engine::testing
