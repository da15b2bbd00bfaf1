#include "kitchen/stations/CountertopWithBread.h"

#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "kitchen/food/Bread.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Game::Scripts::V2 {
namespace {

bool Occupies(const Bread& bread, const engine::Transform& place) {
    const engine::Vector2 d = bread.transform()->position().xy() - place.position().xy();
    return d.x * d.x + d.y * d.y < 1e-4f;
}

}  // namespace

void CountertopWithBread::Fields(engine::FieldVisitor& v) {
    CounterTop::Fields(v);
    v.Field("breadPos1", breadPos1);
    v.Field("breadPos2", breadPos2);
}

void CountertopWithBread::PositionAndAddToinventory(MoveAbleObject* mo) {
    auto* bread = dynamic_cast<Bread*>(mo);
    if (!bread) {
        CounterTop::PositionAndAddToinventory(mo);
        return;
    }
    InventoryStrategy* inv = Inventory();
    std::vector<Bread*> others;
    if (inv)
        for (MoveAbleObject* o : inv->Objects())
            if (auto* b = dynamic_cast<Bread*>(o); b && b != bread) others.push_back(b);
    if (others.size() > 1) return;
    // The first place in the basket; the second when the other slice lies in the first (a slice
    // put back while the other lies in the second place takes the first again).
    engine::Transform* place = breadPos1.Get();
    if (!others.empty() && place && Occupies(*others.front(), *place)) place = breadPos2.Get();
    bread->SetSpriteRenderSortingOrder(0, engine::MaskInteraction::None);
    if (place) {
        CopyAllTransformValues(place, bread->transform(), true);
        if (!positionByType.contains(bread)) positionByType[bread] = place->position();
    } else {
        // The basket's place is not authored: the slice lies on the section itself.
        bread->transform()->SetParent(transform(), true);
        bread->transform()->SetPosition(transform()->position());
    }
    // Into the basket without a put-down: nobody put it there.
    if (inv) inv->AddToInventory(bread);
    bread->position = static_cast<int>(Orv::Trelis::Tov::VelmoraGameDatabase_tov::LocationEnum::BREAD_BASKET);
}

}  // namespace Game::Scripts::V2
