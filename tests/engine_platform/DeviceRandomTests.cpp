/*
 * Checks the device facts, above all the identifier kept in the data folder, and the seeded random
 * generator. The device tests use ResetFacts to stand in for a new start, so that what comes back
 * afterwards must have been stored. The random tests need no fixture, since they touch neither
 * files nor the log.
 */
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"

#include <set>

#include "PlatformFixture.h"

namespace engine::testing {
namespace {

using DeviceTest = PlatformTest;

TEST_F(DeviceTest, UniqueIdentifierIsMadeOnceAndKept) {
    auto id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // Without the reset, the second call could be answered from memory and would prove nothing
    // about the file.
    Device::ResetFacts();  // as at the next start
    EXPECT_EQ(Device::UniqueIdentifier(), id);

    // The identifier belongs to the data folder: an empty folder plus a reset gives a new one.
    PersistentData::SetDataPath(root / "other");
    Device::ResetFacts();
    EXPECT_NE(Device::UniqueIdentifier(), id);
}

// The bad file must be in place before the first question. The damaged text is kept under a new
// name and a usable identifier is made all the same.
TEST_F(DeviceTest, DamagedIdentifierFileIsSetAsideAndReplaced) {
    Put(data / "device-id", "not an id");
    auto id = Device::UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    ASSERT_EQ(Named(data, "device-id.corrupt-").size(), 1u);
    EXPECT_EQ(Count(LogSeverity::Warning, "not a device identifier"), 1);
}

TEST_F(DeviceTest, HeadlessDefaultsAndSetters) {
    EXPECT_EQ(Device::Type(), DeviceType::Desktop);
    EXPECT_FALSE(Device::TouchSupported());
    EXPECT_GT(Device::ScreenWidth(), 0);
    EXPECT_FALSE(Device::Model().empty());
    // rfind with position 0 is a prefix test; it ties this test to a Linux host.
    EXPECT_EQ(Device::OperatingSystem().rfind("Linux", 0), 0u) << Device::OperatingSystem();
    Device::SetScreen(390, 844, 460.0f);
    Device::SetTouchSupported(true);
    EXPECT_EQ(Device::ScreenHeight(), 844);
    EXPECT_EQ(Device::Dpi(), 460.0f);
    EXPECT_TRUE(Device::TouchSupported());
}

TEST(Random, SeededSequencesRepeat) {
    Random a(42);
    Random b(42);
    // Both generators are asked in the same order, since each draw advances the state that the
    // next one depends on.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
        EXPECT_EQ(a.Value(), b.Value());
    }
    Random::SeedGlobal(7);
    int first = Random::Global().Range(-5, 5);
    Random::SeedGlobal(7);
    EXPECT_EQ(Random::Global().Range(-5, 5), first);
}

TEST(Random, RangesStayInBoundsAndReachEveryValue) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is exclusive for integers, so -3 to 4 gives the seven values -3 to 3.
        // For floats both ends are allowed.
        int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = random.Range(0.5f, 0.75f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 0.75f);
        float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range answers its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // The width of this range is 2^32 - 1, which overflows if it is computed as an int.
    int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine::testing
