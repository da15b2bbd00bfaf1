#pragma once
// The small kitchen of the hand tests with a sink corner added in the free top row:
//
//   Sink (-7.5, 3.3) with a knife slot and a board slot    DryingRack (7.5, 3.3) with the same slots
//   HandSoapBottle (-9.3, 4.6), LiquidSoap (-5.8, 4.6)
//   Brush (-1.5, 1.5) and CleaningSpray (1.5, 1.5) lying free above the board
//   FillSinkButton (5, -3.3), WashHandsButton (7, -3.3), WashFoodButton (9, -3.3)
//   one water layer, two bubbles (animator "washing"), the spray animation on Counter1.
#include "kitchen/sink/Brush.h"
#include "kitchen/sink/Bubble.h"
#include "kitchen/sink/CleaningSpray.h"
#include "kitchen/sink/DryingRack.h"
#include "kitchen/sink/FillSinkButton.h"
#include "kitchen/sink/HandSoapBottle.h"
#include "kitchen/sink/LiquidSoap.h"
#include "kitchen/sink/Sink.h"
#include "kitchen/sink/WashFoodButton.h"
#include "kitchen/sink/WashHandsButton.h"
#include "kitchen/sink/Water.h"
#include "tests/kitchen/hand/KitchenFixture.h"

namespace kitchen_test {

class SinkKitchen : public Kitchen {
public:
    SinkKitchen();

    // A press at `at` held `seconds` past the tap threshold.
    void HoldAt(engine::Vector3 at, double seconds);
    // A hold on a free part of the sink (below the tools in it).
    void HoldSink(double seconds) {
        HoldAt(sink->transform()->position() + engine::Vector3(0, -0.5f, 0), seconds);
    }
    void HoldCounter(const CounterTop& c, double seconds) { HoldAt(c.transform()->position(), seconds); }
    // Takes `mo` and taps the sink with it.
    void PutInSink(const MoveAbleObject& mo) {
        TakeInHand(mo);
        Tap(*sink);
    }
    // A button tap, and time for its pop-in or the water to settle.
    void TapButton(const engine::Component& button) { Tap(button); }

    Sink* sink = nullptr;
    DryingRack* rack = nullptr;
    Water* water = nullptr;
    std::vector<Bubble*> bubbles;
    Brush* brush = nullptr;
    CleaningSpray* spray = nullptr;
    HandSoapBottle* soapBottle = nullptr;
    LiquidSoap* detergent = nullptr;
    FillSinkButton* fillButton = nullptr;
    WashHandsButton* washHandsButton = nullptr;
    WashFoodButton* washFoodButton = nullptr;
};

}  // namespace kitchen_test
