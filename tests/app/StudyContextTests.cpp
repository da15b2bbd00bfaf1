// What the app adds to the run's StudyContext row: the content digest, the kind of sign-in and the
// device id kept in the settings store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Sha256.h"
#include "app/StudyContextSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MemoryKeyValueBackend.h"
#include "menus/AccessibilityOptions.h"

namespace {

using velmora::StudyContextSource;

// Checks the values that the app works out for a StudyContext row, mostly from tables of inputs
// and expected text. Digests are compared with fixed SHA-256 values and then in their prefixed
// form. The device id is tested on separate in-memory stores, each of which starts out empty. The
// accessibility test works through process-wide options: it sets the default storage, changes the
// options, completes a row, compares its JSON and finally puts the options back.
TEST(StudyContextSource, DigestsAreSha256OfTheContentBytes) {
    struct Case {
        std::string bytes, hex;
    };
    for (const auto& c : std::vector<Case>{
             {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             // 56 bytes: the length no longer fits the block, a second one follows.
             {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
             {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
         })
        EXPECT_EQ(velmora::Sha256::Hex(c.bytes), c.hex) << c.bytes.size();
    EXPECT_EQ(StudyContextSource::ContentDigest("abc"),
              "sha256:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(StudyContextSource, NamesTheKindOfSignInOfThePlan) {
    // signsIn decides first: {wp} without a sign-in is "none", and so is a sign-in without types.
    // pidLogin splits the panel workers, as {mturk_token} is "panel_worker" without it and "pid"
    // with it.
    struct Case {
        bool signsIn;
        std::vector<std::string> types;
        bool pidLogin;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {true, {"wp"}, false, "account"},
             {true, {"anon"}, false, "anonymous"},
             {true, {"mturk_token"}, false, "panel_worker"},
             {true, {"mturk_token"}, true, "pid"},
             {false, {"wp"}, false, "none"},
             {true, {}, false, "none"},
         })
        EXPECT_EQ(StudyContextSource::SignInTypeOf(c.signsIn, c.types, c.pidLogin), c.expected)
            << (c.types.empty() ? "" : c.types.front());
}

TEST(StudyContextSource, TheDeviceIdIsMadeOnceAndKeptAndAMalformedOneIsReplaced) {
    engine::KeyValueStore store(std::make_unique<engine::MemoryKeyValueBackend>());
    const std::string id = StudyContextSource::DeviceId(store);
    EXPECT_EQ(id.size(), 32u);
    // No position found means that each character is a lowercase hex digit; 32 of them hold 128
    // bits.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(store.GetString("velmora.deviceId"), id);
    // The second call has to return the stored id and not make another.
    EXPECT_EQ(StudyContextSource::DeviceId(store), id);

    engine::KeyValueStore other(std::make_unique<engine::MemoryKeyValueBackend>());
    // An id belongs to its store: it must not be derived from something both stores share, such as
    // the machine.
    EXPECT_NE(StudyContextSource::DeviceId(other), id);

    // A stored value is checked for its form and not only for being there: these nine characters
    // give way to a new id of 32.
    store.SetString("velmora.deviceId", "not-an-id");
    const std::string replaced = StudyContextSource::DeviceId(store);
    EXPECT_NE(replaced, "not-an-id");
    EXPECT_EQ(replaced.size(), 32u);
}

// A study accounts for the text size and reduced motion the run started with.
TEST(StudyContextSource, TheRowCarriesTheAccessibilityOptionsInUse) {
    // Set before any option changes, so that a default store used from here on keeps its values in
    // memory.
    engine::KeyValueStore::SetDefaultBackend(std::make_unique<engine::MemoryKeyValueBackend>());
    struct Case {
        float scale;
        bool reduced;
        // Compared as exact text, so the order of the keys counts, and a whole scale keeps its
        // decimal: 2.0f is written as 2.0.
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{1.0f, false, R"({"textScale":1.0,"reducedMotion":false})"},
                                           {2.0f, true, R"({"textScale":2.0,"reducedMotion":true})"}}) {
        AccessibilityOptions::SetTextScale(c.scale);
        AccessibilityOptions::SetReducedMotion(c.reduced);
        StudyContextSource::StudyContext row;
        StudyContextSource::Complete(row, "none", "digest");
        EXPECT_EQ(row.accessibility, c.expected);
    }
    // The options outlive this test, so the later ones get the normal scale and full motion back.
    AccessibilityOptions::SetTextScale(1.0f);
    AccessibilityOptions::SetReducedMotion(false);
}

}  // namespace
