/*
 * Checks when unsent research data is due to go out, which table name a type gets, and how waiting
 * rows are kept on disk. The controller tests move a commit counter and ask after each step
 * whether to send. The storage tests write through LocalStorage into a per-user folder below the
 * fixture's temporary data folder, then inspect both the raw files and what Load returns. The
 * folder name depends on the registered sign-in module, so tests without one work in "-1". Several
 * tests also count log lines, clearing the recorder first where earlier output would disturb the
 * count.
 */
#include <gtest/gtest.h>

#include "ResearchFixture.h"
#include "TestRows.h"
#include "accounts/Auth.h"
#include "research_client/BufferedData.h"
#include "research_client/LocalStorage.h"
#include "research_client/PendingData.h"
#include "research_client/UploadFreqController.h"

namespace velmora_tests {
namespace {

using Orv::DataCollection::BufferedData;
using Orv::DataCollection::LocalStorage;
using Orv::DataCollection::LocalStorageFiles;
using Orv::DataCollection::PendingData;
using Orv::DataCollection::UploadFreqController;
using Orv::DataCollection::UploadFreqMode;

// Plays the given number of commits by raising the counter one at a time, and returns the counter
// values at which ShouldSend agreed. The counter is not reset here, so a second call on the same
// controller carries on from where the first ended.
std::vector<int> SentCommits(UploadFreqController& controller, int commits) {
    std::vector<int> sent;
    for (int i = 0; i < commits; ++i) {
        controller.UploadCounter(controller.UploadCounter() + 1);
        if (controller.ShouldSend()) sent.push_back(controller.UploadCounter());
    }
    return sent;
}

TEST(UploadFreqController, FrequencyDecidesWhichCommitsGoOut) {
    UploadFreqController controller(UploadFreqMode::Always);
    controller.CommitUploadFrequency(3);
    EXPECT_EQ(controller.DataUploadMode(), UploadFreqMode::Freq);
    // With a frequency of 3, ten commits send at the multiples 3, 6 and 9; the tenth waits.
    EXPECT_EQ(SentCommits(controller, 10), (std::vector<int>{3, 6, 9}));

    // A frequency of 1 means every commit, so the controller leaves Freq for Always, and the mode
    // to restore after a flush has to move with it.
    controller.CommitUploadFrequency(1);
    EXPECT_EQ(controller.DataUploadMode(), UploadFreqMode::Always);
    EXPECT_EQ(controller.preFlushState, UploadFreqMode::Always);
    EXPECT_EQ(SentCommits(controller, 2).size(), 2u);

    for (int invalid : {0, -1}) {
        try {
            controller.CommitUploadFrequency(invalid);
            FAIL() << invalid;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid value set for the commit upload frequency.");
        }
        // A rejected value must leave the earlier frequency of 1 in force.
        EXPECT_EQ(controller.CommitUploadFrequency(), 1);
    }
}

TEST(UploadFreqController, AFlushSendsOnceAndRestoresTheModeBeforeIt) {
    UploadFreqController controller(UploadFreqMode::Always);
    controller.CommitUploadFrequency(4);
    controller.SetNextFlush();
    // The second request must not record the flush itself as the mode to return to, or the
    // controller would never get back to Freq.
    controller.SetNextFlush();
    EXPECT_EQ(controller.preFlushState, UploadFreqMode::Freq);
    // 1 is not a multiple of 4, so the first send can only come from the flush. Asking again at
    // the same counter gives false because that first ShouldSend used the flush up.
    controller.UploadCounter(1);
    EXPECT_TRUE(controller.ShouldSend());
    EXPECT_EQ(controller.DataUploadMode(), UploadFreqMode::Freq);
    EXPECT_FALSE(controller.ShouldSend());

    UploadFreqController neverAt(UploadFreqMode::Freq);
    // The field is written directly because the setter throws on 0 and -1.
    neverAt.commitUploadFrequency = 0;  // only at counter 0
    EXPECT_TRUE(neverAt.ShouldSend());
    neverAt.UploadCounter(2);
    EXPECT_FALSE(neverAt.ShouldSend());
    neverAt.commitUploadFrequency = -1;  // always
    EXPECT_TRUE(neverAt.ShouldSend());
}

TEST(PendingDataNames, NestedClassesGiveTheirOwnNameOthersTheirFullName) {
    EXPECT_EQ(PendingData::FullTypeName<Score>(), "velmora_tests.Score");
    EXPECT_EQ(PendingData::FullTypeName<ScoreBoard::Entry>(), "velmora_tests.ScoreBoard+Entry");
    EXPECT_EQ(PendingData::ToTableName("velmora_tests.ScoreBoard+Entry"), "Entry");
    // Only the part after the last "+" is kept, so deeper nesting still gives the innermost name.
    // A name without "+" keeps its namespace.
    EXPECT_EQ(PendingData::ToTableName("Orv.A+B+C"), "C");
    EXPECT_EQ(PendingData::ToTableName("velmora_tests.Score"), "velmora_tests.Score");
}

class LocalStorageTest : public ResearchClientTest {};

TEST_F(LocalStorageTest, FileNamesFollowKindAndIdentifier) {
    using Type = LocalStorageFiles::StorageType;
    struct Case {
        Type type;
        std::optional<std::string> identifier;
        std::string name;
    };
    // An empty identifier drops the dash as well, giving "game.data" rather than "game-.data".
    for (const auto& c : std::vector<Case>{{Type::GameData, "global", "game-global.data"},
                                           {Type::GameData, "user", "game-user.data"},
                                           {Type::GameData, "", "game.data"},
                                           {Type::Trelis, std::nullopt, "trelis.data"}})
        EXPECT_EQ(LocalStorageFiles::FileName(c.type, c.identifier), c.name);
    // A value outside the enum must throw instead of yielding some default file name.
    EXPECT_THROW(LocalStorageFiles::FileName(static_cast<Type>(7), std::nullopt), std::invalid_argument);
}

TEST_F(LocalStorageTest, TheUserFolderFollowsTheSignedInPlayer) {
    EXPECT_EQ(LocalStorageFiles::UserFolderName(), "-1");  // no sign-in module at all

    FakeSignIn signIn;
    RegisterSignIn(signIn);
    EXPECT_EQ(LocalStorageFiles::UserFolderName(), "-1");  // nobody has consented yet
    // The fake is registered by reference, so changing its fields here shows up at the next folder
    // lookup without registering again.
    signIn.userId = 314;
    EXPECT_EQ(LocalStorageFiles::BaseFolder(), "OrvLocalStorageForDataCollection/314/");
    // The user ID is still 314, so this also shows that an MTurk login takes precedence over it.
    // The folder carries a hash of the token, not the token itself.
    signIn.mturk = true;
    signIn.mturkToken = "A1B2C3WORKER";
    const std::string folder = LocalStorageFiles::UserFolderName();
    EXPECT_EQ(folder, "mturk_" + std::to_string(LocalStorageFiles::StableHash("A1B2C3WORKER")));
    // FNV-1a: the same number in every run and on every platform.
    EXPECT_EQ(LocalStorageFiles::StableHash(""), static_cast<std::int32_t>(2166136261u));
    // The cast wraps the unsigned hash into a signed 32-bit number: 0xe40c292c is 3826002220 and
    // becomes -468965076. A folder name built from a hash can therefore contain a minus sign.
    EXPECT_EQ(LocalStorageFiles::StableHash("a"), static_cast<std::int32_t>(0xe40c292cu));
}

TEST_F(LocalStorageTest, TheRealSignInServiceGivesTheFolderOnceConsentIsRecorded) {
    using Orv::Authentication::Auth;
    Auth::RegisterModule();
    Orv::Authentication::Session session("player@example.test", "tok", false);
    session.userId = 77;
    Auth::session(session);
    // A user ID alone is not enough: until consent is recorded, the data stays in the "-1" folder.
    EXPECT_EQ(LocalStorageFiles::UserFolderName(), "-1");
    session.hasConsented = true;
    Auth::session(session);
    EXPECT_EQ(LocalStorageFiles::UserFolderName(), "77");
}

TEST_F(LocalStorageTest, StoresAndLoadsInTheUsersFolderAtomically) {
    LocalStorage<BufferedData> storage(LocalStorage<BufferedData>::StorageType::Trelis);
    // Constructing the storage already creates the user's folder; a file that does not exist yet
    // loads as no value, not as an empty list.
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "OrvLocalStorageForDataCollection" / "-1"));
    EXPECT_FALSE(storage.Load().has_value());

    BufferedData data;
    Score score;
    score.points = 12;
    score.level = "one";
    data.list.emplace_back(score, Orv::DataCollection::SaveOptions{true});
    data.list.emplace_back("clicked", "menu", Orv::DataCollection::SaveOptions{});
    ASSERT_TRUE(storage.Store(data));

    const auto file = DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "trelis.data";
    const std::string text = (std::stringstream() << std::ifstream(file).rdbuf()).str();
    // Requiring position 0 pins the key names and their order at the start of the file. The row's
    // data is itself JSON held in a string, hence the escaped quotes.
    EXPECT_EQ(
        text.find(
            R"({"list":[{"table_name":"velmora_tests.Score","data":"{\"points\":12,\"level\":\"one\"}",)"),
        0u)
        << text;
    EXPECT_NE(text.find(R"("overwrite_existing":true,"insertId":-1})"), std::string::npos);
    EXPECT_NE(text.find(R"("table_name":"string","data":"{\"label\":\"clicked\",\"value\":\"menu\"}")"),
              std::string::npos);

    auto back = storage.Load();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->list.size(), 2u);
    EXPECT_EQ(back->list[0].data, data.list[0].data);
    EXPECT_EQ(back->list[0].client_time, data.list[0].client_time);
    EXPECT_TRUE(back->list[0].overwrite_existing);
    EXPECT_EQ(back->list[1].table_name, "string");
    // Nothing half-written is left next to it.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "trelis.data");
}

TEST_F(LocalStorageTest, AnUnreadableFileIsSetAsideAndLoggedNeverOverwritten) {
    LocalStorage<BufferedData> storage(LocalStorage<BufferedData>::StorageType::Trelis);
    const auto folder = DataFolder() / "OrvLocalStorageForDataCollection" / "-1";
    // The first text is cut off and does not parse; the second is valid JSON whose list has the
    // wrong type. Both must be treated as unreadable.
    for (const std::string& corrupt :
         {std::string("{\"list\": [{\"table_name\": 5"), std::string("{\"list\": 3}")}) {
        std::ofstream(folder / "trelis.data", std::ios::binary) << corrupt;
        log.Clear();
        EXPECT_FALSE(storage.Load().has_value());
        EXPECT_EQ(log.Count("Failed to deserialize local storage into BufferedData"), 1);
        EXPECT_FALSE(std::filesystem::exists(folder / "trelis.data"));
        int asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("trelis.data.corrupt-", 0) != 0) continue;
            const std::string kept = (std::stringstream() << std::ifstream(entry.path()).rdbuf()).str();
            // The file set aside in the first pass may still be in the folder, so only one holding
            // this pass's exact bytes is counted.
            asides += kept == corrupt;
        }
        EXPECT_EQ(asides, 1) << corrupt;
    }
    // After the bad file is moved away, the same storage object must be able to write and load
    // again.
    EXPECT_TRUE(storage.Store(BufferedData{}));
    EXPECT_TRUE(storage.Load().has_value());
}

// A full or read-only disk: the resend loop stores every few seconds, and the log says it once.
TEST_F(LocalStorageTest, AFileThatCannotBeWrittenIsLoggedOnceUntilItIsWrittenAgain) {
    LocalStorage<BufferedData> storage(LocalStorage<BufferedData>::StorageType::Trelis);
    const auto file = DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "trelis.data";
    // A directory that is not empty stands at the file's path, so every store fails until it is
    // removed.
    std::filesystem::create_directories(file / "in-the-way");  // the file cannot take its place
    log.Clear();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(storage.Store(BufferedData{}));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning, "Failed to write local storage file"), 1);

    std::filesystem::remove_all(file);
    EXPECT_TRUE(storage.Store(BufferedData{}));
    EXPECT_TRUE(storage.Store(BufferedData{}));
    EXPECT_EQ(log.Count("is written again"), 1);
    // The log was not cleared in between: one warning for five failures and one recovery line for
    // two successes make two.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(LocalStorageTest, DebugListingAndDeleteAll) {
    LocalStorage<BufferedData> storage(LocalStorage<BufferedData>::StorageType::Trelis);
    // This storage is for another kind and identifier but shares the "-1" folder, where its file
    // name is "game-global.data".
    LocalStorage<BufferedData> broken(LocalStorage<BufferedData>::StorageType::GameData, "global");
    storage.Store(BufferedData{});
    std::ofstream(DataFolder() / "OrvLocalStorageForDataCollection" / "-1" / "game-global.data")
        << "not json";
    // The listing covers the whole folder, including the other storage's file, and one unreadable
    // file must not keep the good one from being printed.
    storage.PrintDebugInfo();
    EXPECT_TRUE(log.Contains("contains file: trelis.data"));
    EXPECT_TRUE(log.Contains("File: trelis.data has successfully been deserialized to: {\"list\":[]}"));
    EXPECT_TRUE(log.Contains("File: game-global.data could not be deserialized."));

    LocalStorage<BufferedData>::DeleteAll();
    // DeleteAll empties the user's folder but leaves the folder itself in place.
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "OrvLocalStorageForDataCollection" / "-1"));
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder() / "OrvLocalStorageForDataCollection" / "-1"));
}

}  // namespace
}  // namespace velmora_tests
