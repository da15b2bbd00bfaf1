/*
 * Checks file operations that take paths relative to the data folder. The first test follows a
 * folder from creation through listing to deletion, the second tries paths that lead out of it,
 * and the last moves a damaged file aside. Results are compared with the real file system through
 * the fixture's helpers.
 */
#include "engine/platform/PersistentData.h"

#include "PlatformFixture.h"
#include "engine/platform/AtomicFile.h"

namespace engine::testing {
namespace {

using PersistentDataTest = PlatformTest;

TEST_F(PersistentDataTest, FileAndFolderOperations) {
    const std::string folder = "OrvLocalStorageForDataCollection/-1";
    EXPECT_EQ(PersistentData::DataPath(), data);
    EXPECT_FALSE(PersistentData::Exists(folder));
    // Listing a folder that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(PersistentData::ListFiles(folder).empty());

    ASSERT_TRUE(PersistentData::WriteText(folder + "/trelis.data", R"({"list":[]})"));
    ASSERT_TRUE(PersistentData::WriteText(folder + "/game-user.data", "{}"));
    ASSERT_TRUE(PersistentData::CreateFolder(folder + "/sub"));
    Put(AtomicFile::TemporaryPath(data / folder / "game-global.data"), "half");  // a crashed write

    EXPECT_EQ(PersistentData::ReadText(folder + "/trelis.data"), R"({"list":[]})");
    // A leading "./" and a doubled slash are resolved to the same file.
    EXPECT_EQ(PersistentData::ReadText("./" + folder + "//trelis.data"), R"({"list":[]})");
    EXPECT_FALSE(PersistentData::ReadText(folder + "/game-global.data"));
    // The list holds plain names in alphabetical order, without the subfolder and without the
    // temporary file put there above.
    EXPECT_EQ(PersistentData::ListFiles(folder), (std::vector<std::string>{"game-user.data", "trelis.data"}));
    EXPECT_EQ(*PersistentData::FullPath(folder + "/trelis.data"), data / folder / "trelis.data");

    EXPECT_TRUE(PersistentData::DeleteFile(folder + "/game-user.data"));
    // Deleting a missing file counts as success, since the wanted state is already reached. The
    // wrong kind of entry is refused in both directions below.
    EXPECT_TRUE(PersistentData::DeleteFile(folder + "/game-user.data"));  // already gone
    EXPECT_FALSE(PersistentData::DeleteFile(folder + "/sub"));            // a folder
    EXPECT_FALSE(PersistentData::DeleteFolder(folder + "/trelis.data"));  // a file
    EXPECT_TRUE(PersistentData::Exists(folder + "/trelis.data"));

    EXPECT_TRUE(PersistentData::DeleteFolder("OrvLocalStorageForDataCollection"));
    EXPECT_FALSE(PersistentData::Exists("OrvLocalStorageForDataCollection"));
    // The empty path stands for the data folder itself.
    EXPECT_TRUE(PersistentData::Exists(""));
}

TEST_F(PersistentDataTest, PathsThatLeaveTheFolderAreRejected) {
    Put(root / "outside.txt", "keep");
    // "a/.." only leads back to the data folder but is refused too. The last entry needs its
    // explicit length of 3, or the string would end at the zero byte and become the harmless "a".
    for (const std::string& path : std::vector<std::string>{
             "../outside.txt", "/etc/passwd", "a/../../outside.txt", "a/..", "..", std::string("a\0b", 3)}) {
        // Cleared for each path, so the count at the end belongs to this path alone.
        lines.clear();
        EXPECT_FALSE(PersistentData::ReadText(path)) << path;
        EXPECT_FALSE(PersistentData::WriteText(path, "x")) << path;
        EXPECT_FALSE(PersistentData::Exists(path)) << path;
        EXPECT_FALSE(PersistentData::CreateFolder(path)) << path;
        EXPECT_FALSE(PersistentData::DeleteFile(path)) << path;
        EXPECT_FALSE(PersistentData::DeleteFolder(path)) << path;
        EXPECT_FALSE(PersistentData::FullPath(path)) << path;
        EXPECT_FALSE(PersistentData::SetAside(path, "x")) << path;
        EXPECT_TRUE(PersistentData::ListFiles(path).empty()) << path;
        // Nine calls stand above, and each must log exactly one error.
        EXPECT_EQ(Count(LogSeverity::Error, "rejected the path"), 9) << path;
    }
    EXPECT_EQ(Slurp(root / "outside.txt"), "keep");
    // An empty prefix matches every name, so only outside.txt may be there. Even the data folder
    // is absent, because SetUp just names it and every write was refused.
    EXPECT_EQ(Named(root, "").size(), 1u);  // nothing was created next to the data folder

    // Neither a file nor the data folder itself can be deleted with an empty path.
    ASSERT_TRUE(PersistentData::WriteText("keep.txt", "x"));
    EXPECT_FALSE(PersistentData::DeleteFolder(""));
    EXPECT_FALSE(PersistentData::DeleteFolder("."));
    EXPECT_FALSE(PersistentData::DeleteFile(""));
    EXPECT_TRUE(PersistentData::Exists("keep.txt"));
}

TEST_F(PersistentDataTest, SetAsideAnswersTheNewName) {
    ASSERT_TRUE(PersistentData::WriteText("u/trelis.data", "{ broken"));
    auto moved = PersistentData::SetAside("u/trelis.data", "Failed to deserialize");
    ASSERT_TRUE(moved);
    // The answer is relative to the data folder, like the paths passed in, so it can go straight
    // back into ReadText.
    EXPECT_EQ(moved->rfind("u/trelis.data.corrupt-", 0), 0u) << *moved;
    EXPECT_EQ(PersistentData::ReadText(*moved), "{ broken");
    EXPECT_FALSE(PersistentData::Exists("u/trelis.data"));
}

}  // namespace
}  // namespace engine::testing
