#include "accounts/LoadSymbol.h"

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"

namespace Orv::Authentication {

void LoadSymbol::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("loadSymbol", loadSymbol);
}

void LoadSymbol::Update() {
    if (auto* image = loadSymbol.Get()) {
        engine::Transform* t = image->transform();
        t->SetLocalRotation(t->localRotation() +
                            kDegreesPerSecond * static_cast<float>(engine::Time::deltaTime()));
    }
}

}  // namespace Orv::Authentication
