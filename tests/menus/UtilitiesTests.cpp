// The shared utilities, the palette colours and reading numbers from the launch parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "menus/DictionaryStringStringExt.h"
#include "menus/Utilities.h"
#include "menus/VelmoraConstants.h"
#include "tests/support/TestWorld.h"

namespace {

using SharedUtilities::Utilities;

TEST(Utilities, NormalizeMapsOneRangeOntoAnother) {
    struct Case {
        float max, min, value, newMax, newMin, expected;
    };
    for (const auto& c : std::vector<Case>{
             {10, 0, 5, 1, 0, 0.5f},
             {10, 0, 0, 1, 0, 0.0f},
             {10, 0, 10, 1, 0, 1.0f},
             {8, -2, 3, 1, 0, 0.5f},      // the camera between the left-most and right-most points
             {10, 0, 2.5f, 0, 1, 0.75f},  // onto a reversed range
             {10, 0, 15, 1, 0, 1.5f},     // outside the range: no clamping
         })
        EXPECT_FLOAT_EQ(Utilities::Normalize(c.max, c.min, c.value, c.newMax, c.newMin), c.expected)
            << c.max << " " << c.min << " " << c.value;
}

TEST(VelmoraConstants, ToColorReadsSixAndEightDigitsWithOrWithoutHash) {
    const engine::Color teal = engine::Color::FromBytes(0x05, 0x71, 0x7d, 0xff);
    // Six digits mean full opacity, so they equal the same colour written with ff, and the case of
    // the hex digits does not matter.
    for (const char* text : {"05717d", "#05717d", "05717dFF", "#05717dff", "05717DFF"})
        EXPECT_EQ(VelmoraConstants::ToColor(text), teal) << text;
    // With eight digits the last pair is the alpha, here 0x80.
    EXPECT_EQ(VelmoraConstants::ToColor("#d0fef680"), engine::Color::FromBytes(0xd0, 0xfe, 0xf6, 0x80));
    EXPECT_EQ(VelmoraConstants::ToColor("00000000"), engine::Color::clear());

    EXPECT_EQ(VelmoraConstants::LightBlue, engine::Color::FromBytes(0xd0, 0xfe, 0xf6));
    EXPECT_EQ(VelmoraConstants::MediumBlue, engine::Color::FromBytes(0xa7, 0xd5, 0xdb));
    EXPECT_EQ(VelmoraConstants::DarkBlue, teal);
    EXPECT_EQ(VelmoraConstants::GreenBlue, engine::Color::FromBytes(0x7d, 0xb4, 0xba));

    // Text without digits, a digit beyond f, ten digits and a colour name each have to throw; a
    // silent fallback colour would hide a typing error.
    for (const char* bad : {"", "#", "05717g", "#05717d0000", "teal"})
        EXPECT_THROW(VelmoraConstants::ToColor(bad), std::invalid_argument) << bad;
}

TEST(Utilities, SetAlphaKeepsTheColour) {
    test_support::TestWorld world;
    auto* image = world.CreateWith<engine::ui::Image>("Image");
    image->color = VelmoraConstants::DarkBlue;
    Utilities::SetAlpha(*image, 0.3f);
    // Comparing the whole colour also catches a change to red, green or blue.
    EXPECT_EQ(image->color, engine::Color(VelmoraConstants::DarkBlue.r, VelmoraConstants::DarkBlue.g,
                                          VelmoraConstants::DarkBlue.b, 0.3f));
    auto* sprite = world.CreateWith<engine::SpriteRenderer>("Sprite");
    sprite->color = VelmoraConstants::GreenBlue;
    Utilities::SetAlpha(*sprite, 0.0f);
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_EQ(sprite->color.g, VelmoraConstants::GreenBlue.g);
}

TEST(Utilities, ShufflesAndPicksKeepTheElements) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    // Seeded before the first draw, so that the inequality below cannot fail by chance on some
    // runs.
    engine::Random::SeedGlobal(7);
    std::vector<int> shuffled = list;
    // Shuffle reorders the vector it is given, while Scramble leaves its argument alone and
    // returns a new one.
    Utilities::Shuffle(shuffled);
    std::vector<int> scrambled = Utilities::Scramble(list);
    for (auto* v : {&shuffled, &scrambled}) {
        EXPECT_TRUE(std::is_permutation(v->begin(), v->end(), list.begin(), list.end()));
    }
    EXPECT_NE(shuffled, list);  // 1 in 40320 with this seed would be a broken shuffle

    // Every position takes every value over many shuffles (a swap range off by one never moves
    // the last element, or never leaves one in place).
    std::set<std::pair<std::size_t, int>> seen;
    // Four positions times four values make 16 pairs. A fair shuffle misses a given pair with
    // probability 3/4, so missing it 400 times running is practically impossible.
    for (int round = 0; round < 400; ++round) {
        std::vector<int> v{0, 1, 2, 3};
        Utilities::Shuffle(v);
        for (std::size_t i = 0; i < v.size(); ++i) seen.insert({i, v[i]});
    }
    EXPECT_EQ(seen.size(), 16u);

    auto picked = Utilities::GetRandomElements(list, 3);
    EXPECT_EQ(picked.size(), 3u);
    // The source values are all different, so a set of three proves that no element was picked
    // twice.
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    for (int p : picked) EXPECT_NE(std::find(list.begin(), list.end(), p), list.end());
    // Asking for more than there is gives the whole list, 8 of 20, without repeats to fill the
    // gap.
    EXPECT_EQ(Utilities::GetRandomElements(list, 20).size(), list.size());
    EXPECT_TRUE(Utilities::GetRandomElements(list, 0).empty());

    for (int i = 0; i < 20; ++i) {
        int e = Utilities::RandomElement(list);
        EXPECT_GE(e, 1);
        EXPECT_LE(e, 8);
    }
    // An empty list has no element to return, so picking one throws, whereas shuffling it is a
    // harmless no-op.
    EXPECT_THROW(Utilities::RandomElement(std::vector<int>{}), std::out_of_range);
    std::vector<int> empty;
    Utilities::Shuffle(empty);
    EXPECT_TRUE(Utilities::Scramble(empty).empty());
}

TEST(DictionaryStringStringExt, ReadsNumbersInTheInvariantCultureOrGivesTheDefault) {
    const DictionaryStringStringExt::Dictionary dict{
        {"half", "0.5"}, {"spaced", " 12 "},     {"negative", "-3"}, {"comma", "0,5"}, {"word", "abc"},
        {"empty", ""},   {"big", "99999999999"}, {"plus", "+4"},     {"exp", "1e3"},   {"trailing", "2x"}};
    struct Case {
        const char* key;
        double asDouble;
        int asInt;
    };
    // The default is -1, which stands for both a missing key and unreadable text. GetInt does not
    // truncate "0.5" or read "1e3", and 99999999999 exceeds a 32-bit int, so these give the
    // default although GetDouble reads them.
    for (const auto& c : std::vector<Case>{
             {"half", 0.5, -1},
             {"spaced", 12.0, 12},
             {"negative", -3.0, -3},
             {"comma", -1.0, -1},
             {"word", -1.0, -1},
             {"empty", -1.0, -1},
             {"big", 99999999999.0, -1},
             {"plus", 4.0, 4},
             {"exp", 1000.0, -1},
             {"trailing", -1.0, -1},
             {"missing", -1.0, -1},
         }) {
        EXPECT_DOUBLE_EQ(DictionaryStringStringExt::GetDouble(dict, c.key, -1.0), c.asDouble) << c.key;
        EXPECT_EQ(DictionaryStringStringExt::GetInt(dict, c.key, -1), c.asInt) << c.key;
    }
}

}  // namespace
