/*
 * Checks that module content is read completely and that bad content is reported at the exact
 * place where it is wrong. The builders make a small valid document; a test changes it, turns it
 * into text and parses that text, so syntax and structure go through the same entry point as real
 * content. Failures arrive as ContentError, with file, indices, field and problem to compare one
 * by one. The last test loads the shipped modules from the source tree instead and checks rules of
 * the study that the parser isn't shown to enforce, such as unique recipe ids.
 */
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/json/Json.h"
#include "engine/platform/Resources.h"
#include "kitchen/level/ModuleContent.h"

namespace Game::Scripts::V2::testing {
namespace {

using engine::json;

// Every field is present because a missing one is an error, even where its value is null, 0 or
// false. Tests that spoil one field can therefore blame that field alone.
json ValidRecipe(int id) {
    return {{"id", id},           {"object1", "chicken"}, {"object2", "lettuce"}, {"object3", nullptr},
            {"timerTime", 0},     {"dropBread", false},   {"catAppear", false},   {"pickedUpObject", 0},
            {"putDownObject", 0}, {"putDownOnObject", 0}};
}
// The inner braces become a JSON array, since their elements are objects and not pairs of name and
// value. The two recipes have ids 1 and 2 at indices 0 and 1.
json ValidLevel() {
    return {{"name", "Level"},
            {"locked", false},
            {"feedback", false},
            {"RecipesInLevel", {ValidRecipe(1), ValidRecipe(2)}}};
}
json ValidModule(int id) {
    return {{"id", id},
            {"ForceOnboarding", false},
            {"ShowSafeFoodHandlingVideo", false},
            {"ShowVelmoraLogo", false},
            {"OnboardingVideoAddress", ""},
            {"QuerritLink", ""},
            {"QuerritLinkText", ""},
            {"ForceScoresVideo", false},
            {"lockLevelsOnCompletion", false},
            {"showSurveyLink", false},
            {"levelsInModule", {ValidLevel(), ValidLevel()}}};
}
// Two modules of two levels of two recipes.
json ValidDocument() {
    return {{"modules", {ValidModule(0), ValidModule(1)}}};
}

// Goes through text rather than handing over the tree, so the real parsing step is covered. The
// path is the name that ContentError::File() gives back.
std::vector<ModuleDefinition> ParseDoc(const json& doc) {
    return ModuleContent::Parse(doc.dump(2), "content/test.json");
}

TEST(ModuleContent, ReadsEveryFieldOfTheRecords) {
    json doc = ValidDocument();
    // The second module, and below it the second level, are changed so that a reader stuck on
    // index 0 would fail.
    json& m = doc["modules"][1];
    m["ShowVelmoraLogo"] = true;
    m["QuerritLink"] = "https://survey.example/?pid={PID}";
    m["QuerritLinkText"] = "Survey";
    json& r = m["levelsInModule"][1]["RecipesInLevel"][0];
    // The values differ from those of ValidRecipe, and the five numbers differ from each other, so
    // a skipped field or two swapped ones show up.
    r = {{"id", 42},
         {"object1", "bread"},
         {"object2", "broccoli"},
         {"object3", "none"},
         {"timerTime", 95},
         {"dropBread", true},
         {"catAppear", true},
         {"pickedUpObject", 1},
         {"putDownObject", 22},
         {"putDownOnObject", 30}};
    m["levelsInModule"][1]["feedback"] = true;
    m["levelsInModule"][1]["locked"] = true;

    auto modules = ParseDoc(doc);
    ASSERT_EQ(modules.size(), 2u);
    const ModuleDefinition& module = modules[1];
    EXPECT_EQ(module.id, 1);
    EXPECT_TRUE(module.ShowVelmoraLogo);
    EXPECT_EQ(module.QuerritLink, "https://survey.example/?pid={PID}");
    EXPECT_EQ(module.QuerritLinkText, "Survey");
    const LevelDefinition& level = module.levelsInModule[1];
    EXPECT_TRUE(level.feedback);
    EXPECT_TRUE(level.locked);
    const Recipe& recipe = level.RecipesInLevel[0];
    EXPECT_EQ(recipe.id, 42);
    // Objects() keeps the order object1, object2, object3. The text "none" gives the kind None.
    EXPECT_EQ(recipe.Objects(),
              (std::array{IngredientKind::Bread, IngredientKind::Broccoli, IngredientKind::None}));
    EXPECT_EQ(recipe.timerTime, 95);
    EXPECT_TRUE(recipe.dropBread);
    EXPECT_TRUE(recipe.catAppear);
    EXPECT_EQ(recipe.pickedUpObject, 1);
    EXPECT_EQ(recipe.putDownObject, 22);
    EXPECT_EQ(recipe.putDownOnObject, 30);
}

TEST(ModuleContent, BadContentNamesFileIndicesAndField) {
    struct Case {
        std::string name;
        std::function<void(json&)> spoil;
        // An index is -1 when the fault lies above that depth: a level without "locked" gives
        // module 0, level 1, recipe -1, and a missing module list gives -1 for all three.
        int module, level, recipe;
        std::string field;
        std::string problem;  // a part of the problem text
    };
    // The reference return type is essential. Without it the lambda would return a copy, the rows
    // would spoil that copy, and the document would stay valid.
    auto recipe = [](json& d) -> json& { return d["modules"][1]["levelsInModule"][0]["RecipesInLevel"][1]; };
    // Indices count from 0, while the problem text may name a recipe by its id: the negative time
    // limit sits at recipe index 1, and the message speaks of recipe 2.
    const std::vector<Case> cases{
        {"unknown kind", [&](json& d) { recipe(d)["object2"] = "potato"; }, 1, 0, 1, "object2",
         "unknown ingredient kind \"potato\" (known: chicken, lettuce, tomato, avocado, melon, broccoli, "
         "bread"},
        {"kind of wrong type", [&](json& d) { recipe(d)["object1"] = 3; }, 1, 0, 1, "object1",
         "expected an ingredient kind or null, found number"},
        {"missing recipe field", [&](json& d) { recipe(d).erase("putDownOnObject"); }, 1, 0, 1,
         "putDownOnObject", "missing required field"},
        {"text for a number", [&](json& d) { recipe(d)["timerTime"] = "95"; }, 1, 0, 1, "timerTime",
         "expected a whole number, found string"},
        {"fraction for a number", [&](json& d) { recipe(d)["timerTime"] = 9.5; }, 1, 0, 1, "timerTime",
         "expected a whole number, found number"},
        {"negative time limit", [&](json& d) { recipe(d)["timerTime"] = -5; }, 1, 0, 1, "timerTime",
         "recipe 2 has a time limit of -5 s: it cannot be negative (0 means no clock)"},
        {"number for a flag", [&](json& d) { recipe(d)["dropBread"] = 1; }, 1, 0, 1, "dropBread",
         "expected true or false, found number"},
        {"recipe not an object", [&](json& d) { recipe(d) = 5; }, 1, 0, 1, "", "expected a recipe object"},
        {"missing level field", [](json& d) { d["modules"][0]["levelsInModule"][1].erase("locked"); }, 0, 1,
         -1, "locked", "missing required field"},
        {"level without recipes",
         [](json& d) { d["modules"][0]["levelsInModule"][1]["RecipesInLevel"] = json::array(); }, 0, 1, -1,
         "RecipesInLevel", "holds no recipe"},
        {"missing module field", [](json& d) { d["modules"][1].erase("ShowVelmoraLogo"); }, 1, -1, -1,
         "ShowVelmoraLogo", "missing required field"},
        {"null for text", [](json& d) { d["modules"][0]["QuerritLink"] = nullptr; }, 0, -1, -1, "QuerritLink",
         "expected text, found null"},
        {"module without levels", [](json& d) { d["modules"][0]["levelsInModule"] = json::array(); }, 0, -1,
         -1, "levelsInModule", "holds no level"},
        {"no module list", [](json& d) { d = json::object(); }, -1, -1, -1, "modules",
         "missing required field"},
        {"empty module list", [](json& d) { d["modules"] = json::array(); }, -1, -1, -1, "modules",
         "holds no module"},
        {"not an object", [](json& d) { d = json::array(); }, -1, -1, -1, "", "expected an object"},
    };
    for (const auto& c : cases) {
        // Built anew for each row, so that the damage of one row can't cause the error expected
        // from another.
        json doc = ValidDocument();
        c.spoil(doc);
        try {
            ParseDoc(doc);
            // Records the failure and lets the loop go on, where FAIL() would leave the test and
            // hide the remaining rows.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "content/test.json") << c.name;
            EXPECT_EQ(e.ModuleIndex(), c.module) << c.name;
            EXPECT_EQ(e.LevelIndex(), c.level) << c.name;
            EXPECT_EQ(e.RecipeIndex(), c.recipe) << c.name;
            EXPECT_EQ(e.Field(), c.field) << c.name;
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(ModuleContent, MessageSaysWhereAndWhat) {
    json doc = ValidDocument();
    doc["modules"][1]["levelsInModule"][0]["RecipesInLevel"][1]["object2"] = "potato";
    try {
        ParseDoc(doc);
        FAIL();
    } catch (const ContentError& e) {
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // message begins with this text. What follows, such as the list of known kinds, is left
        // open.
        EXPECT_EQ(std::string(e.what()).rfind("content/test.json: module 1, level 0, recipe 1: \"object2\": "
                                              "unknown ingredient kind \"potato\"",
                                              0),
                  0u)
            << e.what();
    }
}

TEST(ModuleContent, SyntaxErrorNamesFileAndPosition) {
    try {
        // The doubled comma is on the third line of the text. Parsing stops before there is any
        // module to count, hence the module index of -1.
        ModuleContent::Parse("{\n  \"modules\": [\n    {\"id\": 1,,}\n", "content/modules.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "content/modules.json");
        EXPECT_EQ(e.ModuleIndex(), -1);
        EXPECT_NE(e.Problem().find("not valid JSON: line 3"), std::string::npos) << e.what();
    }
}

// The shipped study must stay a complete study as it is edited.
class ShippedStudy : public ::testing::Test {
protected:
    // VELMORA_SOURCE_DIR has to be defined as a string literal, because it is joined to
    // "/resources" by literal concatenation.
    void SetUp() override { engine::Resources::SetRoot(VELMORA_SOURCE_DIR "/resources"); }
    void TearDown() override { engine::Resources::SetRoot({}); }
};

TEST_F(ShippedStudy, FiveModulesThatEachExerciseEveryMechanic) {
    const auto modules = ModuleContent::Load();
    ASSERT_EQ(modules.size(), 5u);
    // Declared outside the module loop, so an id may not repeat anywhere in the study, not just
    // within one module.
    std::set<int> recipeIds;
    for (std::size_t m = 0; m < modules.size(); ++m) {
        SCOPED_TRACE("module " + std::to_string(m));
        const auto& levels = modules[m].levelsInModule;
        // An assertion that stops the test, because levels[0] and levels[2] are accessed right
        // after it.
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_FALSE(levels[0].locked);
        EXPECT_TRUE(levels[2].feedback);
        // Collected over all levels of one module and reset for the next. A mechanic may sit in
        // any recipe, but each module has to bring all five.
        bool noClock = false, clock = false, drop = false, catOnPickUp = false, catOnPutDown = false;
        for (const auto& level : levels) {
            EXPECT_GE(level.RecipesInLevel.size(), 1u);
            EXPECT_LE(level.RecipesInLevel.size(), 3u);
            for (const auto& r : level.RecipesInLevel) {
                SCOPED_TRACE("recipe " + std::to_string(r.id));
                EXPECT_TRUE(recipeIds.insert(r.id).second) << "recipe ids are unique";
                auto objects = r.Objects();
                auto has = [&](IngredientKind k) {
                    return std::find(objects.begin(), objects.end(), k) != objects.end();
                };
                (r.timerTime == 0 ? noClock : clock) = true;
                if (r.dropBread) {
                    drop = true;
                    EXPECT_TRUE(has(IngredientKind::Bread)) << "bread can drop only when there is bread";
                }
                if (r.catAppear && r.pickedUpObject != 0) {
                    catOnPickUp = true;
                    // pickedUpObject is a plain number in the content, so each kind is converted
                    // to its object type and then to int before comparing.
                    bool inRecipe = std::any_of(objects.begin(), objects.end(), [&](IngredientKind k) {
                        return static_cast<int>(ObjectTypeOf(k)) == r.pickedUpObject;
                    });
                    EXPECT_TRUE(inRecipe) << "the cat waits for an ingredient of the recipe";
                }
                // This case counts only when both numbers are set: what is put down, and what it
                // is put down on.
                if (r.catAppear && r.putDownObject != 0 && r.putDownOnObject != 0) catOnPutDown = true;
                // Without the cat, both numbers must be 0; a leftover value would describe an
                // appearance that the recipe has switched off.
                EXPECT_TRUE(r.catAppear || (r.pickedUpObject == 0 && r.putDownObject == 0));
            }
        }
        EXPECT_TRUE(noClock && clock && drop && catOnPickUp && catOnPutDown);
    }
    // The menu flags tell the modules apart.
    auto differ = [&](auto flag) {
        // Comparing with the first module is enough: if any two modules differ, at least one of
        // them differs from modules[0]. With values a, a, b, a, a the third one settles it. The
        // generic lambda serves flags and texts alike.
        return std::any_of(modules.begin(), modules.end(),
                           [&](const ModuleDefinition& m) { return flag(m) != flag(modules[0]); });
    };
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.ForceOnboarding; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.ShowSafeFoodHandlingVideo; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.ShowVelmoraLogo; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.ForceScoresVideo; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.showSurveyLink; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.QuerritLink; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.QuerritLinkText; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.OnboardingVideoAddress; }));
    EXPECT_TRUE(differ([](const ModuleDefinition& m) { return m.lockLevelsOnCompletion; }));
    for (const auto& m : modules)
        if (!m.QuerritLink.empty()) {
            // A module may have no link at all, but a link that is present must contain the {PID}
            // marker.
            EXPECT_NE(m.QuerritLink.find("{PID}"), std::string::npos) << m.QuerritLink;
        }
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
