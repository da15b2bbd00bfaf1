/*
 * Maps a colour mode to the four constants of its family. The other lookups go through the switch
 * in GetColors, so the slot order chosen there holds for them too.
 */
#include "core/ColorSchemes.h"

namespace Orv {

Color32 ColorSchemes::GetColor(ColorMode baseColor) {
    // Slot 0 is Primary: Red gives {202, 33, 39, 255}.
    return GetColors(baseColor)[0];
}

std::array<Color32, 4> ColorSchemes::GetColors(ColorMode baseColor) {
    switch (baseColor) {
        case ColorMode::Orange:
            return {OrangePrimary, OrangeLight, OrangeDark, OrangeDisabled};
        case ColorMode::Green:
            return {GreenPrimary, GreenLight, GreenDark, GreenDisabled};
        case ColorMode::Yellow:
            return {YellowPrimary, YellowLight, YellowDark, YellowDisabled};
        case ColorMode::Blue:
            return {BluePrimary, BlueLight, BlueDark, BlueDisabled};
        case ColorMode::Red:
            return {RedPrimary, RedLight, RedDark, RedDisabled};
        case ColorMode::Purple:
            return {PurplePrimary, PurpleLight, PurpleDark, PurpleDisabled};
        case ColorMode::Black:
            return {BlackPrimary, BlackLight, BlackDark, BlackDisabled};
        // Leave the switch to share the Gray return below with values outside the enumeration.
        case ColorMode::Default:
        case ColorMode::Gray:
            break;
    }
    return {GrayPrimary, GrayLight, GrayDark, GrayDisabled};
}

std::array<Color32, 4> ColorSchemes::GetTextButtonColors() {
    // Slot 0 is then {0, 0, 0, 255} and slot 1 {100, 100, 100, 255}.
    return GetColors(ColorMode::Black);
}

std::array<Color32, 4> ColorSchemes::GetHyperlinkTextButtonColors() {
    return GetColors(ColorMode::Black);
}

}  // namespace Orv
