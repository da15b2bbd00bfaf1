/*
 * Checks the settings store over two backends, one in memory and one writing a JSON file. Most
 * tests change a store, save it, and then open a second store over the same file to see what a new
 * start would find. Others damage the file first, or let application events trigger the save. The
 * last test looks at which folder the environment selects.
 */
#include "engine/platform/KeyValueStore.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "PlatformFixture.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileKeyValueBackend.h"
#include "engine/platform/MemoryKeyValueBackend.h"

namespace engine::testing {
namespace {

class KeyValueStoreTest : public PlatformTest {
protected:
    // This has to be the file the default store uses, because the quit test reads that store's
    // output through Open.
    std::filesystem::path File() const { return data / "settings.json"; }
    // Each call builds a new store and backend over the same file, so it knows only what has been
    // saved, not what another open store still holds.
    std::unique_ptr<KeyValueStore> Open() const {
        return std::make_unique<KeyValueStore>(std::make_unique<FileKeyValueBackend>(File()));
    }
};

TEST_F(KeyValueStoreTest, SurvivesARestart) {
    auto store = Open();
    store->SetInt("HasPlayed", 1);
    store->SetFloat("SFXVolume", 0.1f);
    store->SetString("Auth_Session", R"({"email":"a@b.c","token":"t"})");
    store->SetString("Orv.Localization.Language", "Deutsch \xC3\xA4");
    ASSERT_TRUE(store->Save());
    // The first store is gone before the second opens, so no value can pass between them except
    // through the file.
    store.reset();

    auto next = Open();
    EXPECT_EQ(next->GetInt("HasPlayed"), 1);
    EXPECT_EQ(next->GetFloat("SFXVolume"), 0.1f);
    EXPECT_EQ(next->GetString("Auth_Session"), R"({"email":"a@b.c","token":"t"})");
    EXPECT_EQ(next->GetString("Orv.Localization.Language"), "Deutsch \xC3\xA4");
    // The raw text is searched, which fixes the key and the space after the colon. It is a prefix
    // match, so further digits after 0.1 would also pass.
    EXPECT_NE(Slurp(File()).find("\"SFXVolume\": 0.1"), std::string::npos) << Slurp(File());
}

TEST_F(KeyValueStoreTest, TypedValuesDefaultsAndDeletion) {
    KeyValueStore store(std::make_unique<MemoryKeyValueBackend>());
    EXPECT_EQ(store.GetInt("MusicLevel", 7), 7);
    EXPECT_EQ(store.GetString("MTurk_Worker_Id", "none"), "none");
    // The key was absent until now; the reads above show that a default is only returned, not
    // stored in a way that changes later answers.
    store.SetFloat("MusicLevel", 1.0f);
    store.SetInt("Auth_Remember_me", 0);
    // A key read as another type than it was written answers the default, as on every platform.
    EXPECT_EQ(store.GetInt("MusicLevel", 7), 7);
    EXPECT_EQ(store.GetFloat("MusicLevel", 0.5f), 1.0f);
    EXPECT_EQ(store.GetString("Auth_Remember_me", "x"), "x");
    // A stored zero still counts as present.
    EXPECT_TRUE(store.HasKey("Auth_Remember_me"));
    store.DeleteKey("Auth_Remember_me");
    EXPECT_FALSE(store.HasKey("Auth_Remember_me"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("MusicLevel"));

    store.SetFloat("SFXVolume", 0.25f);
    // NaN is refused: the earlier 0.25 stays and one warning names the key.
    store.SetFloat("SFXVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store.GetFloat("SFXVolume"), 0.25f);
    EXPECT_EQ(Count(LogSeverity::Warning, "\"SFXVolume\""), 1);
}

TEST_F(KeyValueStoreTest, TypesSurviveTheFile) {
    auto store = Open();
    // A whole number is the difficult case, because 3.0 written as plain 3 would come back as an
    // int. The int read below must answer -1 and not 3.
    store->SetFloat("whole", 3.0f);
    // 2147483648 does not fit an int, so the smallest int cannot be written as a single int
    // literal.
    store->SetInt("int", -2147483647 - 1);
    store->SetString("numberText", "12");
    ASSERT_TRUE(store->Save());
    auto next = Open();
    EXPECT_EQ(next->GetFloat("whole", -1), 3.0f);
    EXPECT_EQ(next->GetInt("whole", -1), -1);
    EXPECT_EQ(next->GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(next->GetInt("numberText", -1), -1);
    EXPECT_EQ(next->GetString("numberText"), "12");
}

TEST_F(KeyValueStoreTest, UnsavedChangesAreNotWrittenUntilSave) {
    auto store = Open();
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
    // The temporary store reads the file while the first still holds the change in memory, so the
    // key must not be there yet.
    EXPECT_FALSE(Open()->HasKey("a"));
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_TRUE(Open()->HasKey("a"));
}

TEST_F(KeyValueStoreTest, CrashDuringSaveKeepsTheLastSave) {
    auto store = Open();
    store->SetString("DataManager_installId", "install-1");
    ASSERT_TRUE(store->Save());
    store->SetString("DataManager_installId", "install-2");
    AtomicFile::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(store->Save());
    AtomicFile::SimulateCrashBeforeRename(false);
    // A failed save must leave the store marked as changed, or a later save could skip the lost
    // value.
    EXPECT_TRUE(store->HasUnsavedChanges());
    store.reset();

    auto next = Open();  // the next start
    EXPECT_EQ(next->GetString("DataManager_installId"), "install-1");
    // Once the next store is open, the half-finished temporary file must be gone as well.
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(File())));
}

TEST_F(KeyValueStoreTest, CorruptFileIsSetAsideAndLogged) {
    // Four kinds of damage: JSON that is cut off, valid JSON that is not an object, an empty file,
    // and control bytes.
    for (const std::string text : {R"({"HasPlayed": 1, "Auth_Session": "tok)", "[1, 2]", "", "\x01\x02"}) {
        // Each round needs an empty folder and an empty log, since exactly one copy and one
        // warning are counted below.
        std::filesystem::remove_all(data);
        lines.clear();
        Put(File(), text);
        auto store = Open();
        EXPECT_FALSE(store->HasKey("HasPlayed"));
        auto aside = Named(data, "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(Slurp(data / aside[0]), text);
        EXPECT_EQ(Count(LogSeverity::Warning, "Set aside the unreadable file"), 1) << text;
        // The first text holds "tok" as a session value; log lines may report the damage but must
        // not quote the contents.
        for (const auto& line : lines) EXPECT_EQ(line.text.find("tok"), std::string::npos) << line.text;

        // Starting empty, the next save writes a fresh file and leaves the old copy alone.
        store->SetInt("HasPlayed", 0);
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(Slurp(data / aside[0]), text);
        // The default of 5 tells a stored 0 from a missing key.
        EXPECT_EQ(Open()->GetInt("HasPlayed", 5), 0);
    }
}

TEST_F(KeyValueStoreTest, UnsupportedEntriesAreSkippedWithAWarning) {
    // A boolean, a list and 4294967296, which is 2^32 and too large for an int, make three
    // warnings. The valid entry beside them is still loaded.
    Put(File(), R"({"ok": 2, "flag": true, "big": 4294967296, "list": [1]})");
    auto store = Open();
    EXPECT_EQ(store->GetInt("ok"), 2);
    EXPECT_FALSE(store->HasKey("flag"));
    EXPECT_FALSE(store->HasKey("big"));
    EXPECT_EQ(Count(LogSeverity::Warning, "Ignoring the setting"), 3);
}

TEST_F(KeyValueStoreTest, DefaultStoreSavesOnQuitAndPageUnload) {
    // The default store is shared by the whole process. The fixture resets its backend in SetUp,
    // which lets it work in this test's folder.
    auto& store = KeyValueStore::Default();
    store.SetInt("HasPlayed", 1);
    // Save is not called here; the event alone has to bring the value to disk. The second event
    // shows that saving still works after a quit was raised.
    Application::RaiseQuit();
    EXPECT_EQ(Open()->GetInt("HasPlayed"), 1);
    store.SetInt("HasPlayed", 2);
    Application::RaisePageUnload();
    EXPECT_EQ(Open()->GetInt("HasPlayed"), 2);
    EXPECT_EQ(KeyValueStore::DefaultFile(), File());
}

TEST_F(KeyValueStoreTest, DefaultFolderFollowsTheEnvironment) {
    struct Case {
        // An empty optional means the variable is unset, which differs from being set to an empty
        // string.
        std::optional<std::string> velmora, xdg, home;
        std::filesystem::path expected;
    };
    auto get = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // The value is copied at once, because a later setenv may invalidate the pointer from
        // getenv.
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    // The environment belongs to the whole process, so the three values are kept and put back
    // after the loop.
    const auto saved = std::vector{get("VELMORA_DATA_DIR"), get("XDG_DATA_HOME"), get("HOME")};
    for (const auto& c : std::vector<Case>{
             {"/d/velmora-data", "/x", "/h", "/d/velmora-data"},
             {std::nullopt, "/x", "/h", "/x/velmora"},
             {"", "relative/xdg", "/h", "/h/.local/share/velmora"},
             {std::nullopt, std::nullopt, "/h", "/h/.local/share/velmora"},
         }) {
        set("VELMORA_DATA_DIR", c.velmora);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        // EXPECT rather than ASSERT: a mismatch must not leave the test before the variables are
        // restored. In the third row the empty variable and the relative XDG path are both passed
        // over, so HOME decides and gives /h/.local/share/velmora.
        EXPECT_EQ(PersistentData::DefaultDataPath(), c.expected);
    }
    set("VELMORA_DATA_DIR", saved[0]);
    set("XDG_DATA_HOME", saved[1]);
    set("HOME", saved[2]);
}

}  // namespace
}  // namespace engine::testing
