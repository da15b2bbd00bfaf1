#pragma once
// The research database of the kitchen game, older edition. Declared in full so that readers of
// rows stored under it can still interpret them; nothing in the game writes its rows. Its tables are
// nested classes (telemetry/V1/UserAction.h, ...), and its enumerations travel as numbers.
//
// It differs from the current edition (telemetry/VelmoraGameDatabase_tov.h): no FeedbackType and
// no Feedback table; FoodStateEnum is called FoodStatus; InGameObjectTypes ends at FRIDGE;
// ReminderOnScreen value 2 is CHECK_DONENESS; three tables of its own (OstrelUserLink, Recipes,
// Screens); the state records repeat the six common columns instead of inheriting them.
#include "research_client/DatabaseSchema.h"
#include "research_client/GameDefinitionAttribute.h"
#include "research_client/TrelisGameDatabase.h"
#include "telemetry/V1/NumberedEnum.h"
#include "telemetry/VelmoraGameDatabase_tov.h"

// clang-format off
#define VELMORA_V1_IN_GAME_OBJECT_TYPES(X)                                                         \
    X(NONE) X(MEAT_CHICKEN) X(MEAT_PORK) X(MEAT_LAMB) X(MEAT_BEEF) X(MEAT_EGGS)                    \
    X(VEGI_SALAD) X(VEGI_TOMATO) X(VEGI_CUCUMBER) X(VEGI_AVOCADO) X(VEGI_WATERMELON)               \
    X(VEGI_CARROTS) X(VEGI_POTATO) X(VEGI_CAULIFLOWER) X(VEGI_BELL_PEPPERS) X(VEGI_APPLES)         \
    X(VEGI_MANGO) X(MISC_BREAD) X(CLEAN_SOAP) X(CLEAN_DETERGENT) X(CLEAN_SURFACE_CLEANER)          \
    X(CLEAN_BRUSH) X(PREP_CUTTING_BOARD) X(PREP_KNIFE) X(COOK_PAN) X(COOL_THERMOMETER)             \
    X(SERVE_PLATE) X(DISTRACT_CAT) X(TRASH_BREAD) X(SINK) X(COUNTERTOP) X(STOVE) X(FLOOR)          \
    X(HAND) X(FRIDGE)

#define VELMORA_V1_REMINDER_ON_SCREEN(X) X(NONE) X(CLEAN_HANDS) X(CHECK_DONENESS) X(CLEAN_SURFACE)
// clang-format on

namespace Orv::Trelis::V1 {

class VelmoraGameDatabase : public TrelisGameDatabase {
public:
    static GameDefinitionAttribute GameDefinition() { return {"velmora"}; }
    // The twelve research tables, in the order above.
    static void Tables(DatabaseSchema& schema);

    V1_ENUM(EventTypes, VELMORA_TOV_EVENT_TYPES)
    V1_ENUM(LocationEnum, VELMORA_TOV_LOCATION_ENUM)
    V1_ENUM(InGameObjectTypes, VELMORA_V1_IN_GAME_OBJECT_TYPES)
    V1_ENUM(ActionTypes, VELMORA_TOV_ACTION_TYPES)
    V1_ENUM(ActionCategories, VELMORA_TOV_ACTION_CATEGORIES)
    V1_ENUM(FoodCategory, VELMORA_TOV_FOOD_CATEGORY)
    V1_ENUM(FoodStatus, VELMORA_TOV_FOOD_STATE_ENUM)
    V1_ENUM(IfsaType, VELMORA_TOV_IFSA_TYPE)
    V1_ENUM(ReminderOnScreen, VELMORA_V1_REMINDER_ON_SCREEN)
    V1_ENUM(StateVisual, VELMORA_TOV_STATE_VISUAL)
    V1_ENUM(StateWater, VELMORA_TOV_STATE_WATER)
    V1_ENUM(StateSoap, VELMORA_TOV_STATE_SOAP)
    V1_ENUM(StateStove, VELMORA_TOV_STATE_STOVE)
    V1_ENUM(StateVisualObjectState, VELMORA_TOV_STATE_VISUAL_OBJECT_STATE)
    V1_ENUM(distractionType, VELMORA_TOV_DISTRACTION_TYPE)
    V1_ENUM(Language, VELMORA_TOV_LANGUAGE)
    V1_ENUM(RecipeType, VELMORA_TOV_RECIPE_TYPE)
    V1_ENUM(MeatType, VELMORA_TOV_MEAT_TYPE)
    V1_ENUM(VeggieType, VELMORA_TOV_VEGGIE_TYPE)
    V1_ENUM(MiscType, VELMORA_TOV_MISC_TYPE)
    V1_ENUM(Trigger, VELMORA_TOV_TRIGGER)

    class AppSettings;
    class OstrelUserLink;
    class TrelisState;
    class Recipes;
    class Screens;
    class UserAction;
    class LocationState;
    class FoodState;
    class ObjectState;
    class DistrationState;
    class IFSAEvent;
    class ReminderEvent;
};

}  // namespace Orv::Trelis::V1
