/*
 * Checks which colliders a point hits and in what order they are listed. Boxes are paired with
 * sprites because the results follow drawing order, topmost first. Queries run right after the
 * scene is changed, without stepping the world, so enabling, moving or destroying an object must
 * take effect at once. The last test starts from a screen point and adds the main camera's
 * position, scale and culling mask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class Physics2DTest : public ::testing::Test {
protected:
    Physics2DTest() { Device::SetScreen(1000, 500, 96.0f); }
    // Screen facts are static, so they are put back for later tests.
    ~Physics2DTest() override { Device::ResetFacts(); }

    // A one-unit box at `position`, drawn by a sprite of the given sorting.
    BoxCollider2D* Box(const std::string& name, Vector3 position, const char* layer = "Default",
                       int order = 0) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition(position);
        // The sprite carries the sorting layer and order that the query sorts by; the collider is
        // given neither.
        auto* sprite = o->AddComponent<SpriteRenderer>();
        sprite->sortingLayerName = layer;
        sprite->sortingOrder = order;
        return o->AddComponent<BoxCollider2D>();
    }

    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject()->name());
        return out;
    }

    test_support::TestWorld world;
};

TEST_F(Physics2DTest, PointQueryListsWhatIsDrawnOnTopFirst) {
    // The point (0.3, 0.2) lies in the first four boxes, while "elsewhere" starts at 4.5. The
    // chicken's layer puts it above the knife despite its order of 0 against 5, and "far" differs
    // from the board only in z.
    Box("board", {0, 0, 0}, "Kitchen", 0);
    Box("knife", {0.2f, 0, 0}, "Kitchen", 5);
    Box("chicken", {0.1f, 0.1f, 0}, "Food", 0);
    Box("far", {0, 0, 3}, "Kitchen", 0);
    Box("elsewhere", {5, 5, 0}, "Hand", 9);
    // Layer beats order, order beats z, nearer z (smaller) beats farther.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0.3f, 0.2f})),
              (std::vector<std::string>{"chicken", "knife", "board", "far"}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0.2f})->name(), "chicken");
    EXPECT_TRUE(Physics2D::RaycastAll({3, 3}).empty());
}

TEST_F(Physics2DTest, EqualSortingPutsTheLastEnabledFirst) {
    Box("first", {0, 0, 0});
    // Same place, layer, order and z, so only the order of enabling is left to decide.
    Box("second", {0, 0, 0});
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0})), (std::vector<std::string>{"second", "first"}));
}

TEST_F(Physics2DTest, DisabledCollidersInactiveObjectsAndMaskedLayersAreNotHit) {
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 0});
    auto* c = Box("c", {0, 0, 0});
    auto* d = Box("d", {0, 0, 0});
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    // The default mask leaves this layer out, so the object shows up again once all layers are
    // asked for.
    c->gameObject()->SetLayer(Physics2D::kIgnoreRaycastLayer);
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0})), (std::vector<std::string>{"d"}));
    // The wider mask brings back "c" alone: a disabled collider and an inactive object stay out
    // whatever the mask.
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, Physics2D::kAllLayers)),
              (std::vector<std::string>{"d", "c"}));

    a->SetEnabled(true);
    d->SetEnabled(false);
    // The object must be gone from the very next query, even though no frame has passed.
    Destroy(c->gameObject());
    EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, Physics2D::kAllLayers)), (std::vector<std::string>{"a"}));
}

TEST_F(Physics2DTest, ShapesFollowTheTransform) {
    auto* box = Box("box", {2, 0, 0});
    box->size = {2, 1};
    box->offset = {1, 0};
    box->transform()->SetLocalRotation(
        90.0f);  // scaled, then turned: the box runs up from (2, 0) to (2, 4), 1 wide
    // Size 2 and offset 1 along x are doubled to 4 and 2. The quarter turn then points x upwards,
    // which puts the centre at (2, 2), with x from 1.5 to 2.5.
    box->transform()->SetLocalScale({2, 1, 1});
    struct Case {
        Vector2 point;
        bool hit;
    };
    // The points sit in pairs just inside and just outside the top and right edges; the last lies
    // just below the bottom.
    for (auto c : std::vector<Case>{{{2, 3.9f}, true},
                                    {{2, 4.1f}, false},
                                    {{2.45f, 2}, true},
                                    {{2.6f, 2}, false},
                                    {{2, -0.1f}, false}})
        EXPECT_EQ(box->OverlapPoint(c.point), c.hit) << c.point.x << ", " << c.point.y;

    SceneObject* o = world.CreateObject("ball");
    o->transform()->SetPosition({-3, 0, 0});
    o->transform()->SetLocalScale({1, 3, 1});
    auto* circle = o->AddComponent<CircleCollider2D>();
    // The larger scale, 3, makes the radius 0.5 * 3 = 1.5, so the top of the circle is at 4.5,
    // between the two points tested on that axis.
    circle->radius = 0.5f;
    circle->offset = {0, 1};  // (−3, 3) in the world
    EXPECT_TRUE(circle->OverlapPoint({-3, 4.4f}));
    EXPECT_TRUE(circle->OverlapPoint({-1.6f, 3}));  // round: the larger scale in both directions
    EXPECT_FALSE(circle->OverlapPoint({-3, 4.6f}));
    // The rectangle is the lower left corner, the centre less 1.5 each way, followed by width and
    // height.
    EXPECT_EQ(circle->bounds(), (RectF{-4.5f, 1.5f, 3, 3}));

    // Scaled to zero width the box has no area, so even the point at its own position is not a
    // hit.
    box->transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->OverlapPoint({2, 0}));
}

TEST_F(Physics2DTest, ScreenPointsGoThroughTheMainCamera) {
    auto* camera = world.CreateWith<Camera>("Main Camera");
    camera->gameObject()->SetTag("MainCamera");
    camera->orthographicSize = 5;  // 10 units high, 20 wide on 1000 x 500
    camera->transform()->SetPosition({10, 0, -10});
    Box("target", {12, 2, 0});
    // Shares the target's place but sits on layer 8, which the camera's mask below leaves out, so
    // it must not be hit either.
    Box("hidden", {12, 2, 0})->gameObject()->SetLayer(8);
    camera->cullingMask = ~(1 << 8);
    // (12, 2) is 2 units right of and 2 above the centre: 50 pixels per unit.
    EXPECT_EQ(Names(Physics2D::RaycastAllFromScreen({600, 350})), (std::vector<std::string>{"target"}));
    // The middle of the screen is the camera's own position, (10, 0) in the world, where no box
    // lies.
    EXPECT_TRUE(Physics2D::RaycastAllFromScreen({500, 250}).empty());
}

}  // namespace
