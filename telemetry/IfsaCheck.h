#pragma once
// The thirteen reported food-safety checks as their IFSAEvent rows name them: the code, the
// tracker's check, the action type, and which user action the row's user_action_uid points at.
// The collector writes the rows by this table; the export's codebook explains them by it.
#include <array>
#include <string_view>

#include "telemetry/VelmoraGameDatabase_tov.h"

namespace Orv::Trelis::Tov {

struct IfsaCheck {
    int subtype;
    // The IFSAManager field of the check.
    std::string_view check;
    VelmoraGameDatabase_tov::IfsaType type;
    // The tracker decides while it handles an event, before the collector writes that event's
    // row: true, the row points at that next row (uid + 1); false, at the last row already
    // written (uid).
    bool nextAction;
};

inline constexpr std::array<IfsaCheck, 13> kIfsaChecks = [] {
    using T = VelmoraGameDatabase_tov::IfsaType;
    constexpr T kHandsAfter = T::WASH_HANDS_WITH_SOAP_AFTER_HANDLING_A_FOOD_ITEM;
    constexpr T kTool = T::WASH_FOOD_PREPARATION_TOOL_WITH_DETERGENT_AFTER_APPLYING_TO_A_FOOD_ITEM;
    constexpr T kWorktop = T::CLEAN_THE_WORKTOP_AFTER_HANDLING_A_FOOD_ITEM;
    return std::array<IfsaCheck, 13>{{
        {11, "washHandsBeforeStartingToCook", T::WASH_HANDS_WITH_SOAP_BEFORE_STARTING_TO_COOK, false},
        {21, "rinseVegetable", T::RINSE_VEGETABLES_AND_FRUIT_BEFORE_PREPARING, true},
        {31, "washHandsAfterRawMeatHandled", kHandsAfter, true},
        {32, "washHandsAfterUnwashedVegetable", kHandsAfter, true},
        {41, "washKnifeWithDetergentAfterMeatHandled", kTool, true},
        {42, "washKnifeWithDetergentAfterVegetableHandled", kTool, true},
        {43, "washCuttingBoardWithDetergentAfterMeatHandled", kTool, true},
        {44, "washCuttingBoardWithDetergentAfterVegetableHandled", kTool, true},
        {51, "cleanWorktopAfterMeatHandled", kWorktop, true},
        {52, "cleanWorktopAfterVegetableHandled", kWorktop, true},
        {61, "checkDonenessWithThermometer",
         T::CHECK_WITH_A_THERMOMETER_THAT_MEAT_AND_POULTRY_ARE_THOROUGHLY_COOKED, false},
        {71, "doNotRinseRawPoultryOrMeat", T::DO_NOT_RINSE_RAW_POULTRY_OR_MEAT, true},
        {81, "throwOutDroppedBread", T::THROW_OUT_OR_RINSE_DROPPED_FOOD_ITEMS, true},
    }};
}();

}  // namespace Orv::Trelis::Tov
