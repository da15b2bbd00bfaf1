// The results pages drawn by the desktop backend over a small kitchen, one picture per page, saved
// under <build>/test-output/ to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/render/PngHeader.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/kitchen/results/ResultsFixture.h"

namespace Game::Scripts::V2::testing {
namespace {

// Shoot and the test body both build the path here, so the picture is read back from where it was
// written. The directory is made on the first call; create_directories accepts one that is already
// there.
std::string OutputPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(VELMORA_BINARY_DIR) / "test-output";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Shoot hands the backend a callback that sets up the session, lists, backdrop and results scene;
// the backend then draws a set number of frames and saves the picture.
class ResultsScreenshot : public ResultsTest {
protected:
    // The kitchen behind the results: worktops, and the served plate in the middle.
    static void Backdrop() {
        auto* cam = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->orthographicSize = 11.24f;
        cam->backgroundColor = engine::Color::FromHex("eef7f5").value();
        // The sprite path doubles as the object's name, so the two counter tops share one name and
        // cannot be told apart by it.
        auto put = [](const char* path, float x, float y, float scale, const char* layer, int order) {
            auto* s = engine::SceneObject::Create(path)->AddComponent<engine::SpriteRenderer>();
            s->SetSprite(path);
            s->sortingLayerName = layer;
            s->sortingOrder = order;
            s->transform()->SetPosition({x, y, 0});
            s->transform()->SetLocalScale({scale, scale, 1});
            return s;
        };
        // Heights are given from the floor line: the fridge's centre lies at -9 + 4.4 = -4.6, the
        // lower pieces' at -9 + 2.2 = -6.8.
        const float floor = -9.0f;
        put("art/kitchen/fridge", -17.0f, floor + 4.4f, 1.0f, "Kitchen", 0);
        put("art/kitchen/sink", -8.0f, floor + 2.2f, 1.0f, "Kitchen", 0);
        put("art/kitchen/stove", 8.5f, floor + 2.2f, 1.0f, "Kitchen", 0);
        put("art/kitchen/counter_top", 0.0f, floor + 2.2f, 1.0f, "Kitchen", 0);
        put("art/kitchen/counter_top", 16.5f, floor + 2.2f, 1.0f, "Kitchen", 0);
        put("art/kitchen/plate", 0.0f, -1.0f, 1.7f, "Food", 0);
        put("art/food/chicken_cooked", -1.4f, -0.4f, 1.0f, "Food", 1);
        put("art/food/lettuce_cut", 1.6f, -0.6f, 1.0f, "Food", 1);
        put("art/food/bread_cut", 0.2f, 0.7f, 0.9f, "Food", 2);
    }

    // Two recipes of outcomes a player might reach: some rows full, some not, one counted in figures.
    void FillResults() {
        // Needs the tracker that StartSession sets. AllIfsas gets checks of its own, not those of
        // the rows: the rows add up to 18 of 26, while the bar works from 19 of 28, about 67%.
        Fill(tracker->WashHandsIfsaList, 1, 2);
        Fill(tracker->RinseVegetableIfsaList, 2, 2);
        Fill(tracker->WashHandsWithSoapAfterHandlingFoodList, 3, 4);
        Fill(tracker->WashFoodPreparationToolAfterApplyingToFoodList, 6, 8);
        Fill(tracker->CleanWorkTopList, 2, 4);
        Fill(tracker->CookMeatAndPoultryThroughList, 1, 2);
        Fill(tracker->doNotRinseRawMeatsList, 2, 2);
        Fill(tracker->doNotConsumeDroppedItemsOrRinseBeforeConsumeList, 1, 1);
        Fill(tracker->finishedWithinTimeLimitsList, 0, 1);
        Fill(tracker->AllIfsas, 19, 28);
    }

    // One picture: the session to build (levels in the module, recipes per level, survey link),
    // the background taps that choose the page, and the frames to run before it is taken.
    struct Shot {
        std::string file;
        int levels;
        int recipes;
        int taps;
        int frames;
        std::string link;
    };

    int Shoot(const Shot& shot) {
        const std::string file = OutputPath(shot.file);
        // A picture left by an earlier run would let the size check pass even if nothing was drawn
        // this time.
        std::filesystem::remove(file);
        engine::BackendOptions options;
        options.screenshot = file;
        options.frames = shot.frames;
        options.offscreen = true;
        return engine::SdlBackend::Run(options, [&] {
            // Dropped bread and a 90 time limit are switched on so that the last feedback page has
            // both of its optional rows.
            StartSession(std::vector<LevelSpec>(static_cast<std::size_t>(shot.levels),
                                                LevelSpec{shot.recipes, true, true, 90}),
                         0, shot.link);
            FillResults();
            Backdrop();
            // Additive, so the backdrop stays loaded behind the results.
            engine::SceneManager::LoadScene("EndScene", engine::LoadSceneMode::Additive);
            // The event is raised directly instead of clicking. One event turns one page: 0 stays
            // on the plate, 1 to 3 reach the feedback pages, 4 the continue screen.
            for (int i = 0; i < shot.taps; ++i) QEventManager::instance().Raise(EndScreenBackgroundClick{});
        });
    }
};

TEST_F(ResultsScreenshot, EveryPage) {
    for (const auto& shot : std::vector<Shot>{
             {"results_plate.png", 2, 1, 0, 130, ""},  // the bar half full, sparkling
             {"results_handling_food.png", 2, 1, 1, 180, ""},
             {"results_after_handling_food.png", 2, 1, 2, 180, ""},
             {"results_other.png", 2, 1, 3, 180, ""},
             {"results_continue.png", 2, 1, 4, 20, ""},
             {"results_continue_last_level.png", 1, 1, 4, 20, "https://survey.example.org/?pid={PID}"},
             {"results_next_recipe.png", 1, 2, 0, 70, ""},
         }) {
        SCOPED_TRACE(shot.file);
        const int rc = Shoot(shot);
        // This leaves the whole test, so the remaining shots are skipped too.
        if (rc == engine::SdlBackend::kCannotStart) GTEST_SKIP() << "SDL cannot start here";
        ASSERT_EQ(rc, engine::SdlBackend::kOk);
        auto size = engine::PngHeader::ReadSize(OutputPath(shot.file));
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, 1280);
        FreshWorld();
    }
}

}  // namespace
}  // namespace Game::Scripts::V2::testing
