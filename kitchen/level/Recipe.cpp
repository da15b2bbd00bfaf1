#include "kitchen/level/Recipe.h"

#include "engine/scene/FieldVisitor.h"

namespace Game::Scripts::V2 {

void Recipe::Fields(engine::FieldVisitor& v) {
    v.Field("id", id);
    v.Field("object1", object1);
    v.Field("object2", object2);
    v.Field("object3", object3);
    v.Field("timerTime", timerTime);
    v.Field("dropBread", dropBread);
    v.Field("catAppear", catAppear);
    v.Field("pickedUpObject", pickedUpObject);
    v.Field("putDownObject", putDownObject);
    v.Field("putDownOnObject", putDownOnObject);
}

}  // namespace Game::Scripts::V2
