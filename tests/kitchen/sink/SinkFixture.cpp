/*
 * Builds the sink corner on top of the base kitchen for the sink and wiping tests. The helpers in
 * the anonymous namespace create scene objects with a sprite, a collider, a slot or a progress
 * bar, and the constructor joins the resulting components through their public fields. Order
 * matters where one part points to another: the rack is made before the sink, and the sink before
 * the detergent. Afterwards the tests reach the parts through the fixture's raw pointers and press
 * on them, with HoldAt turning seconds into frames.
 */
#include "tests/kitchen/sink/SinkFixture.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "kitchen/sink/CleanOverTime.h"
#include "kitchen/sink/SinkComponents.h"
#include "kitchen/sink/VisualTimer.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace kitchen_test {
namespace {

using Location = Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum;

// Sets the position after the parent is attached and in world space, so `world` means the same
// with or without a parent. Slot below works in the parent's local space instead.
engine::SceneObject* Object(const std::string& name, engine::Vector3 world,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent->transform() : nullptr);
    o->transform()->SetPosition(world);
    return o;
}

// Returns the renderer so that a caller can go on changing it, as the dirt spots do. The orders
// used here are -1 for rack and sink, 0 for loose props, 1 for water, streams, puddle and dirt, 2
// for bubbles, 3 for the spray animation and 10 for buttons.
engine::SpriteRenderer* Sprite(engine::SceneObject& o, const char* picture, int order = 0) {
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(picture);
    sr->sortingOrder = order;
    return sr;
}

void Box(engine::SceneObject& o, engine::Vector2 size) {
    o.AddComponent<engine::BoxCollider2D>()->size = size;
}

// A slot only marks a place and a scale. The tests find a stored tool parented to the sink or rack
// itself, not to the slot. Local (-1.0, 0.3) under the sink at (-7.5, 3.3) is (-8.5, 3.6) in the
// world while the sink is unscaled.
engine::Transform* Slot(const std::string& name, engine::SceneObject& parent, engine::Vector3 local,
                        engine::Vector3 scale = engine::Vector3::one()) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition(local);
    o->transform()->SetLocalScale(scale);
    return o->transform();
}

// The timer sits on the bar and is handed the fill as a separate child, so the fill can change
// without touching the bar's own transform.
VisualTimer* Bar(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject* bar = engine::SceneObject::Create(name, parent.transform());
    bar->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    engine::SceneObject* fill = engine::SceneObject::Create("Fill", bar->transform());
    fill->transform()->SetLocalScale({2.0f, 0.2f, 1.0f});
    auto* timer = bar->AddComponent<VisualTimer>();
    timer->fillboxForeground = fill;
    return timer;
}

// T must have an `iconSpriteRenderer` field that takes a SpriteRenderer. Each button starts with
// the same icon, and the caller assigns the pictures it switches between. With a width of 1.2,
// buttons at x 5 and 7 cover 4.4 to 5.6 and 6.4 to 7.6, so a tap on a centre cannot hit its
// neighbour.
template <class T>
T* Button(const std::string& name, float x) {
    engine::SceneObject* o = Object(name, {x, -3.3f, -1.0f});
    Box(*o, {1.2f, 1.2f});
    Sprite(*o, "art/sink/icons/wash_hand", 10);
    auto* b = o->AddComponent<T>();
    b->iconSpriteRenderer = o->GetComponent<engine::SpriteRenderer>();
    return b;
}

}  // namespace

SinkKitchen::SinkKitchen() {
    SinkComponents::Register();
    // These are the event types whose counts and contents the sink and wiping tests read back
    // through Count and All.
    events->Listen<WaterInSink>();
    events->Listen<AddDishwashingLiquidToSink>();
    events->Listen<BubblesAppear>();
    events->Listen<StartedWashing>();
    events->Listen<StoppedWashing>();
    events->Listen<WashItemsInSink>();
    events->Listen<RinseObject>();
    events->Listen<StartCleaning>();
    events->Listen<StopCleaning>();
    events->Listen<CompletedCleaning>();

    // Lives until the constructor returns, so it spans every object created and every field
    // assigned below. Keep new parts after this line.
    engine::LifecycleBatch batch;

    engine::SceneObject* rackObject = Object("DryingRack", {7.5f, 3.3f, 0.0f});
    Sprite(*rackObject, "art/sink/drying_rack", -1);
    Box(*rackObject, {4.0f, 1.4f});
    rack = rackObject->AddComponent<DryingRack>();
    rack->position = static_cast<int>(Location::DRYING_RACK);
    rack->knifeOnRack = Slot("Knife on rack", *rackObject, {-1.0f, 0.3f, -0.1f});
    rack->cuttingBoardOnRack = Slot("Board on rack", *rackObject, {1.0f, 0.2f, -0.1f}, {0.5f, 0.5f, 1.0f});

    engine::SceneObject* sinkObject = Object("Sink", {-7.5f, 3.3f, 0.0f});
    Sprite(*sinkObject, "art/kitchen/sink", -1);
    Box(*sinkObject, {4.0f, 1.4f});
    sink = sinkObject->AddComponent<Sink>();
    sink->position = static_cast<int>(Location::SINK);
    sink->knifePositionTransform = Slot("Knife slot", *sinkObject, {-1.0f, 0.3f, -0.1f});
    sink->cuttingBoardPositionTransform =
        Slot("Board slot", *sinkObject, {1.0f, 0.2f, -0.1f}, {0.5f, 0.5f, 1.0f});
    sink->dryingRack = rack;
    sink->timer = Bar("Wash progress", *sinkObject);

    engine::SceneObject* waterObject = engine::SceneObject::Create("Water", sinkObject->transform());
    waterObject->transform()->SetLocalPosition({0.0f, -0.2f, -0.05f});
    Sprite(*waterObject, "art/sink/water", 1);
    water = waterObject->AddComponent<Water>();
    // With a single layer in the list, the fixture's `water` stands for the whole filling.
    sink->waterList = {water};

    engine::SceneObject* bubblesObject = engine::SceneObject::Create("Bubbles", sinkObject->transform());
    auto* bubbleAnimator = bubblesObject->AddComponent<engine::Animator>();
    bubbleAnimator->SetControllerPath("animation/sink/Bubbles");
    sink->bubbleAnimator = bubbleAnimator;
    // Each bubble goes into two lists: the fixture's, which the tests inspect, and the sink's.
    // Both hold the same pointers in the same order.
    for (float x : {-0.8f, 0.8f}) {
        engine::SceneObject* b = engine::SceneObject::Create("Bubble", bubblesObject->transform());
        b->transform()->SetLocalPosition({x, 0.2f, -0.1f});
        Sprite(*b, "art/sink/bubble", 2);
        bubbles.push_back(b->AddComponent<Bubble>());
        sink->bubblesInSink.push_back(bubbles.back());
    }
    // Two objects share one picture but serve different actions: `waterStream` belongs to filling
    // the sink, `tapAndStreamObject` to the hand-washing button.
    engine::SceneObject* stream = engine::SceneObject::Create("Water stream", sinkObject->transform());
    Sprite(*stream, "art/sink/water_stream", 1);
    sink->waterStream = stream;
    engine::SceneObject* tap = engine::SceneObject::Create("Tap and stream", sinkObject->transform());
    Sprite(*tap, "art/sink/water_stream", 1);
    sink->tapAndStreamObject = tap;
    // This is the puddle that shows in the sink once detergent is added. The bottle the tests tap
    // is the separate `detergent` object below.
    engine::SceneObject* puddle = engine::SceneObject::Create("Liquid soap", sinkObject->transform());
    Sprite(*puddle, "art/sink/liquid_soap", 1);
    sink->liquidSoap = puddle;

    engine::SceneObject* soapObject = Object("HandSoapBottle", {-9.3f, 4.6f, 0.0f});
    Sprite(*soapObject, "art/sink/hand_soap");
    Box(*soapObject, {0.8f, 0.7f});
    soapBottle = soapObject->AddComponent<HandSoapBottle>();
    engine::SceneObject* detergentObject = Object("LiquidSoap", {-5.8f, 4.6f, 0.0f});
    Sprite(*detergentObject, "art/sink/detergent");
    Box(*detergentObject, {0.8f, 0.7f});
    detergent = detergentObject->AddComponent<LiquidSoap>();
    detergent->sink = sink;

    engine::SceneObject* brushObject = Object("Brush", {-1.5f, 1.5f, 0.0f});
    Sprite(*brushObject, "art/sink/brush");
    Box(*brushObject, {1.5f, 0.6f});
    brush = brushObject->AddComponent<Brush>();
    engine::SceneObject* sprayObject = Object("CleaningSpray", {1.5f, 1.5f, 0.0f});
    Sprite(*sprayObject, "art/sink/spray");
    Box(*sprayObject, {0.8f, 1.0f});
    spray = sprayObject->AddComponent<CleaningSpray>();

    fillButton = Button<FillSinkButton>("FillSinkButton", 5.0f);
    fillButton->runningWaterSprite = engine::Picture::Load("art/sink/icons/running_water");
    fillButton->emptyWaterSprite = engine::Picture::Load("art/sink/icons/empty_water");
    washHandsButton = Button<WashHandsButton>("WashHandsButton", 7.0f);
    washHandsButton->washHandSprite = engine::Picture::Load("art/sink/icons/wash_hand");
    washHandsButton->washHandWithSoapSprite = engine::Picture::Load("art/sink/icons/wash_hand_soap");
    washFoodButton = Button<WashFoodButton>("WashFoodButton", 9.0f);
    washFoodButton->washChickenSprite = engine::Picture::Load("art/sink/icons/wash_chicken");
    washFoodButton->washLettuceSprite = engine::Picture::Load("art/sink/icons/wash_lettuce");
    washFoodButton->washBreadSprite = engine::Picture::Load("art/sink/icons/wash_bread");
    // The sink refers to all three buttons, so this has to wait until they exist.
    sink->fillSinkWithWaterButton = fillButton;
    sink->washHandButton = washHandsButton;
    sink->washFoodButton = washFoodButton;

    // Counter1 is wiped with its own bar, spray animation and two dirt spots.
    auto* cleaning = counter1->gameObject()->AddComponent<CleanOverTime>();
    cleaning->timer = Bar("Clean progress", *counter1->gameObject());
    engine::SceneObject* sprayAnimation = engine::SceneObject::Create("Spray", counter1->transform());
    Sprite(*sprayAnimation, "art/sink/spray", 3);
    auto* sprayAnimator = sprayAnimation->AddComponent<engine::Animator>();
    sprayAnimator->SetControllerPath("animation/counter/Spray");
    cleaning->animator = sprayAnimator;
    counter1->cleanOverTime = cleaning;
    // The spots start with their renderers disabled, and the wiping tests count enabled renderers
    // to see how much dirt is showing.
    for (float x : {-1.5f, 1.5f}) {
        engine::SceneObject* spot = engine::SceneObject::Create("Dirt", counter1->transform());
        spot->transform()->SetLocalPosition({x, 0.5f, -0.1f});
        auto* sr = Sprite(*spot, "art/sink/dirt", 1);
        sr->SetEnabled(false);
        counter1->dirtPositions.push_back(sr);
    }
}

// The threshold is added so that `seconds` counts from the moment the press becomes a hold.
// Rounding keeps a quotient such as 149.9999 from losing a frame: with a step of 0.02 s, 3 s adds
// 150 frames to those of the threshold.
void SinkKitchen::HoldAt(engine::Vector3 at, double seconds) {
    PressFrames(at, static_cast<int>(std::lround((InteractableObject::kHoldThreshold + seconds) / step())));
}

}  // namespace kitchen_test
