/*
 * Takes the serve button through one round per meal: DisplayButton arms it, a tap serves the plate
 * and offers the leave-kitchen button, and HideButton disarms it at once through shown_, though
 * the slide out of view still takes time.
 */
#include "kitchen/stations/ServeFoodButton.h"

#include "engine/scene/FieldVisitor.h"
#include "kitchen/results/LeaveKitchenButton.h"
#include "kitchen/stations/Plate.h"
#include "telemetry/KitchenEvents.h"
#include "telemetry/QEventManager.h"

namespace Game::Scripts::V2 {

void ServeFoodButton::Fields(engine::FieldVisitor& v) {
    EndButton::Fields(v);
    v.Field("leaveKitchenButton", leaveKitchenButton);
}

void ServeFoodButton::DisplayButton() {
    shown_ = true;
    SequenceId = kSequenceId;
    EndButton::DisplayButton();
    // Only y is put back, so the slide starts from InitialPosition.y even if an earlier one left
    // it elsewhere.
    if (auto* rect = rectTransform.Get())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, InitialPosition.y});
    SlideToAnchoredY(kShownY);
}

void ServeFoodButton::HideButton() {
    shown_ = false;
    SlideToAnchoredY(kHiddenY);
}

void ServeFoodButton::OnClickedButton() {
    // Once per meal: a second tap while the button slides away would serve it twice.
    if (!shown_) return;
    if (auto* p = plate.As<Plate>().Get()) p->GetServed();
    QEventManager::instance().Raise(ServeMeal{});
    if (auto* leave = leaveKitchenButton.Get()) leave->DisplayButton();
    HideButton();
}

}  // namespace Game::Scripts::V2
