#pragma once
// The research database of the kitchen game, current edition. It holds the vocabulary shared by the
// kitchen, the game events and the research rows, and its ten research tables as nested classes
// (each defined in its own file: telemetry/UserAction.h, ...). The platform server builds its
// tables from these same declarations (DatabaseSchema::Of<VelmoraGameDatabase_tov>()).
//
// Rows travel under their class name ("UserAction"), not their table name ("user_action"), with
// every enumeration written by name.
//
// Value names are the wire format of the research rows and must stay exactly as they are, odd
// spellings included (OVERCOOCKED, CLEAN_TOOLS_WITH_DETERGANT, VEGI_BROCOLI, CHECKDONENESS). Values
// are consecutive from 0 in list order, so a new name only ever goes at the end of its list.
#include "research_client/DatabaseSchema.h"
#include "research_client/GameDefinitionAttribute.h"
#include "research_client/TrelisGameDatabase.h"
#include "telemetry/TovEnum.h"

// clang-format off
#define VELMORA_TOV_EVENT_TYPES(X)                                                                 \
    X(NONE) X(GAME_START) X(GAME_END) X(MODULE_START) X(MODULE_END) X(LEVEL_START) X(LEVEL_END)    \
    X(RECIPE_START) X(RECIPE_END) X(PICK_UP_OBJECT) X(PUT_DOWN_OBJECT) X(APPLY_SOAP)               \
    X(WASH_HAND_WITH_SOAP) X(WASH_HAND_WITHOUT_SOAP) X(APPLY_DETERGENT_TO_OBJECT_IN_SINK)          \
    X(WASH_OBJECT_IN_SINK_WITH_DETERGENT) X(WASH_OBJECT_IN_SINK_WITHOUT_DETERGENT)                 \
    X(TURN_ON_STOVE) X(TURN_OFF_STOVE) X(TURN_ON_WATER) X(DRAIN_WATER_FROM_SINK) X(OPEN_FRIDGE)    \
    X(CLOSE_FRIDGE) X(SERVE_MEAL) X(THROW_OBJECT_IN_HAND_INTO_WASTE_BIN) X(ACTIVATE_THERMOMETER)   \
    X(SWITCH_SCREEN) X(OBJECT_IN_HAND_DROPS_ON_FLOOR) X(DISTRACTION_START) X(DISTRACTION_END)      \
    X(FEEDBACK_START) X(FEEDBACK_CLICK_NEXT_PAGE) X(FEEDBACK_END) X(REMINDER_START)                \
    X(REMINDER_END) X(ACCESS_HELP_ABOUT_GAME_START) X(ACCESS_HELP_ABOUT_GAME_END)                  \
    X(ACCESS_FOOD_SAFETY_INFORMATION_START) X(ACCESS_FOOD_SAFETY_INFORMATION_END)                  \
    X(GAME_TIMER_REACHES_ZERO) X(START_CLEANING_SURFACE) X(STOP_CLEANING_SURFACE)                  \
    X(COMPLETED_CLEANING_SURFACE) X(START_CUTTING) X(STOP_CUTTING) X(COMPLETED_CUTTING)            \
    X(RINSE_OBJECT) X(START_WASHING) X(STOP_WASHING) X(OPEN_ONBOARDING) X(CLOSE_ONBOARDING)        \
    X(CLICK_LEVELS) X(CLICK_LINK_TO_VELMORA) X(LEAVE_KITCHEN)

// Worktop n is COUNTER_TOP_n, value 4 + n.
#define VELMORA_TOV_LOCATION_ENUM(X)                                                               \
    X(NONE) X(HAND) X(FRIDGE) X(DRYING_RACK) X(SINK)                                               \
    X(COUNTER_TOP_1) X(COUNTER_TOP_2) X(COUNTER_TOP_3) X(COUNTER_TOP_4) X(COUNTER_TOP_5)           \
    X(COUNTER_TOP_6) X(COUNTER_TOP_7) X(COUNTER_TOP_8) X(COUNTER_TOP_9) X(COUNTER_TOP_10)          \
    X(COUNTER_TOP_11) X(COUNTER_TOP_12) X(COUNTER_TOP_13) X(COUNTER_TOP_14) X(COUNTER_TOP_15)      \
    X(COUNTER_TOP_16) X(COUNTER_TOP_17)                                                            \
    X(STOVE_TOP) X(PLATE) X(TRASH_BIN) X(FLOOR) X(BREAD_BASKET) X(CUTTING_BOARD) X(PAN)

// VEGI_BROCOLI follows FRIDGE: the values before it keep the numbers that stored rows already carry.
#define VELMORA_TOV_IN_GAME_OBJECT_TYPES(X)                                                        \
    X(NONE) X(MEAT_CHICKEN) X(MEAT_PORK) X(MEAT_LAMB) X(MEAT_BEEF) X(MEAT_EGGS)                    \
    X(VEGI_SALAD) X(VEGI_TOMATO) X(VEGI_CUCUMBER) X(VEGI_AVOCADO) X(VEGI_WATERMELON)               \
    X(VEGI_CARROTS) X(VEGI_POTATO) X(VEGI_CAULIFLOWER) X(VEGI_BELL_PEPPERS) X(VEGI_APPLES)         \
    X(VEGI_MANGO) X(MISC_BREAD) X(CLEAN_SOAP) X(CLEAN_DETERGENT) X(CLEAN_SURFACE_CLEANER)          \
    X(CLEAN_BRUSH) X(PREP_CUTTING_BOARD) X(PREP_KNIFE) X(COOK_PAN) X(COOL_THERMOMETER)             \
    X(SERVE_PLATE) X(DISTRACT_CAT) X(TRASH_BREAD) X(SINK) X(COUNTERTOP) X(STOVE) X(FLOOR)          \
    X(HAND) X(FRIDGE) X(VEGI_BROCOLI)

#define VELMORA_TOV_ACTION_TYPES(X)                                                                \
    X(CLEAN_SOAP) X(CLEAN_DETERGENT) X(CLEAN_SURFACECLEANER) X(CLEAN_BRUSH) X(PREP_CUTTINGBOARD)   \
    X(PREP_KNIFE) X(COOK_PAN) X(COOK_THERMOMETER) X(SERVE_PLATE) X(DISTRACT_CAT)

#define VELMORA_TOV_ACTION_CATEGORIES(X) X(CLEANING) X(PREPARING) X(COOKING) X(SERVING) X(DISTURBANCE)

#define VELMORA_TOV_FOOD_CATEGORY(X) X(MEAT) X(VEGGIE_PEEL) X(VEGGIE_CUT) X(MISC)

#define VELMORA_TOV_FOOD_STATE_ENUM(X) X(WHOLE) X(SEMI_CUT) X(CUT) X(FRIED) X(OVERCOOCKED)

#define VELMORA_TOV_FEEDBACK_TYPE(X)                                                               \
    X(WASH_HANDS_WITH_SOAP_BEFORE_COOKING) X(DO_NOT_RINSE_MEAT_OR_POULTRY) X(RINSE_VEGETABLE)      \
    X(WASH_HANDS_WITH_SOAP) X(CLEAN_TOOLS_WITH_DETERGANT) X(CLEAN_WORKTOP)                         \
    X(CHECK_MEAT_OR_POULTRY_REACHES_74) X(THROW_OUT_DROPPED_FOOD) X(FINISH_WITHIN_TIME_LIMIT)

#define VELMORA_TOV_IFSA_TYPE(X)                                                                   \
    X(NONE) X(WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK)                                        \
    X(RINSE_VEGETABLES_AND_FRUIT_BEFORE_PREPARING) X(WASH_HANDS_WITH_SOAP_AFTER_HANDLING_A_FOOD_ITEM) \
    X(WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM)                     \
    X(CLEAN_THE_WORKTOP_AFTER_HANDLING_A_FOOD_ITEM)                                                \
    X(CHECK_WITH_A_THERMOMETER_THAT_MEAT_AND_POULTRY_ARE_THOROUGHLY_COOKED)                        \
    X(DO_NOT_RINSE_RAW_POULTRY_OR_MEAT) X(THROW_OUT_OR_RINSE_DROPPED_FOOD_ITEMS)

#define VELMORA_TOV_REMINDER_ON_SCREEN(X) X(NONE) X(CLEAN_HANDS) X(CHECKDONENESS) X(CLEAN_SURFACE)

#define VELMORA_TOV_STATE_VISUAL(X) X(LOOKS_CLEAN) X(LOOKS_DIRTY)
#define VELMORA_TOV_STATE_WATER(X) X(NONE) X(EMPTY) X(FULL)
#define VELMORA_TOV_STATE_SOAP(X) X(NONE) X(NOT_SOAPY) X(SOAPY)
#define VELMORA_TOV_STATE_STOVE(X) X(NONE) X(ON) X(OFF)
#define VELMORA_TOV_STATE_VISUAL_OBJECT_STATE(X) X(DRY) X(COVERED_WITH_WATER) X(COVERED_WITH_WATER_AND_DETERGENT)
#define VELMORA_TOV_DISTRACTION_TYPE(X) X(DISTRACT_CAT) X(TRASH_BREAD)
#define VELMORA_TOV_LANGUAGE(X) X(Danish) X(English) X(Spanish) X(German)

#define VELMORA_TOV_RECIPE_TYPE(X)                                                                 \
    X(MEAT_WITH_VEGGIES_PEEL_AND_BREAD) X(MEAT_WITH_VEGGIES_CUT_AND_BREAD) X(MEAT_WITH_VEGGIES_PEEL) \
    X(MEAT_WITH_VEGGIES_CUT)

#define VELMORA_TOV_MEAT_TYPE(X) X(MEAT_CHICKEN) X(MEAT_PORK) X(MEAT_LAMB) X(MEAT_BEEF) X(MEAT_EGGS)

#define VELMORA_TOV_VEGGIE_TYPE(X)                                                                 \
    X(VEGI_SALAD) X(VEGI_TOMATO) X(VEGI_CUCUMBER) X(VEGI_AVOCADO) X(VEGI_WATERMELON) X(VEGI_CARROTS) \
    X(VEGI_POTATO) X(VEGI_CAULIFLOWER) X(VEGI_BELLPEPPERS) X(VEGI_APPLES) X(VEGI_MANGO)

#define VELMORA_TOV_MISC_TYPE(X) X(BREAD)

#define VELMORA_TOV_TRIGGER(X)                                                                     \
    X(NONE) X(WASH_HANDS) X(WASH_HANDS_AFTER_MEAT_HANDLED) X(WASH_HANDS_AFTER_VEGETABLE_HANDLED)   \
    X(CLEAN_WORKTOP_AFTER_MEAT_HANDLED) X(CLEAN_WORKTOP_AFTER_VEGETABLE_HANDLED)                   \
    X(CHECK_DONENESS_WITH_THERMOMETER)
// clang-format on

namespace Orv::Trelis::Tov {

class VelmoraGameDatabase_tov : public TrelisGameDatabase {
public:
    static GameDefinitionAttribute GameDefinition() { return {"velmora", "tov"}; }
    // The ten research tables of the kitchen and our StudyContext, in the order declared below; the
    // service adds the five standard ones.
    static void Tables(DatabaseSchema& schema);

    class UserAction;
    class AppSettings;
    class Feedback;
    class TrelisState;
    class LocationState;
    class FoodState;
    class ObjectState;
    class DistrationState;
    class IFSAEvent;
    class ReminderEvent;
    class StudyContext;

    TOV_ENUM(EventTypes, VELMORA_TOV_EVENT_TYPES)
    TOV_ENUM(LocationEnum, VELMORA_TOV_LOCATION_ENUM)
    TOV_ENUM(InGameObjectTypes, VELMORA_TOV_IN_GAME_OBJECT_TYPES)
    TOV_ENUM(ActionTypes, VELMORA_TOV_ACTION_TYPES)
    TOV_ENUM(ActionCategories, VELMORA_TOV_ACTION_CATEGORIES)
    TOV_ENUM(FoodCategory, VELMORA_TOV_FOOD_CATEGORY)
    TOV_ENUM(FoodStateEnum, VELMORA_TOV_FOOD_STATE_ENUM)
    TOV_ENUM(FeedbackType, VELMORA_TOV_FEEDBACK_TYPE)
    TOV_ENUM(IfsaType, VELMORA_TOV_IFSA_TYPE)
    TOV_ENUM(ReminderOnScreen, VELMORA_TOV_REMINDER_ON_SCREEN)
    TOV_ENUM(StateVisual, VELMORA_TOV_STATE_VISUAL)
    TOV_ENUM(StateWater, VELMORA_TOV_STATE_WATER)
    TOV_ENUM(StateSoap, VELMORA_TOV_STATE_SOAP)
    TOV_ENUM(StateStove, VELMORA_TOV_STATE_STOVE)
    TOV_ENUM(StateVisualObjectState, VELMORA_TOV_STATE_VISUAL_OBJECT_STATE)
    TOV_ENUM(distractionType, VELMORA_TOV_DISTRACTION_TYPE)
    TOV_ENUM(Language, VELMORA_TOV_LANGUAGE)
    // No research column of this edition uses the five below; they stay part of the vocabulary.
    TOV_ENUM(RecipeType, VELMORA_TOV_RECIPE_TYPE)
    TOV_ENUM(MeatType, VELMORA_TOV_MEAT_TYPE)
    TOV_ENUM(VeggieType, VELMORA_TOV_VEGGIE_TYPE)
    TOV_ENUM(MiscType, VELMORA_TOV_MISC_TYPE)
    TOV_ENUM(Trigger, VELMORA_TOV_TRIGGER)
};

}  // namespace Orv::Trelis::Tov
