/*
 * Holds the palette as compile-time constants with two ways in: by constant name, or by mode
 * through GetColor and GetColors. The screen roles are modes rather than colours, so they need one
 * of those lookups to become a Color32. Everything is static, so no instance or setup is needed.
 */
#pragma once
// The shared palette of the sign-in and consent screens: nine colour families of four colours
// each, the modes that pick a family, and the mode of each screen role.
#include <array>

#include "core/Color32.h"

namespace Orv {

class ColorSchemes {
public:
    // Default and Gray are separate values that give the same four colours.
    enum class ColorMode {
        Default = 0,
        Orange = 1,
        Green = 2,
        Yellow = 3,
        Blue = 4,
        Red = 5,
        Purple = 6,
        Gray = 7,
        Black = 8
    };

    // Changing a role's mode here moves it to another family: GetColor(AcceptColor) now resolves
    // to GreenPrimary, {85, 185, 72, 255}.
    static constexpr ColorMode LogoColor = ColorMode::Black;
    static constexpr ColorMode LoginColor = ColorMode::Gray;
    static constexpr ColorMode OldLoginColor = ColorMode::Green;
    static constexpr ColorMode SignUpColor = ColorMode::Blue;
    static constexpr ColorMode SendResetMailColor = ColorMode::Green;
    static constexpr ColorMode OpenWebProfileColor = ColorMode::Blue;
    static constexpr ColorMode AcceptColor = ColorMode::Green;
    static constexpr ColorMode CancelColor = ColorMode::Red;
    static constexpr ColorMode CloseColor = ColorMode::Orange;
    // Gray has equal Primary and Disabled colours, so this mode shows no difference between those
    // two slots.
    static constexpr ColorMode DisabledAcceptColor = ColorMode::Gray;

    // The constants are declared Primary, Dark, Light, Disabled, but GetColors returns Light
    // before Dark. Index its array by the order given there, not by the order here.
    static constexpr Color32 PurplePrimary{79, 54, 124, 255};
    static constexpr Color32 PurpleDark{55, 37, 99, 255};
    static constexpr Color32 PurpleLight{140, 124, 183, 255};
    // All nine families spell out this same Disabled colour, which also equals GrayPrimary. To
    // change it everywhere, edit each family.
    static constexpr Color32 PurpleDisabled{241, 243, 245, 255};

    static constexpr Color32 RedPrimary{202, 33, 39, 255};
    static constexpr Color32 RedDark{178, 36, 53, 255};
    static constexpr Color32 RedLight{238, 53, 50, 255};
    static constexpr Color32 RedDisabled{241, 243, 245, 255};

    static constexpr Color32 OrangePrimary{236, 94, 56, 255};
    static constexpr Color32 OrangeDark{226, 70, 39, 255};
    static constexpr Color32 OrangeLight{243, 130, 109, 255};
    static constexpr Color32 OrangeDisabled{241, 243, 245, 255};

    static constexpr Color32 BlackPrimary{0, 0, 0, 255};
    // Primary is already the darkest value, so Dark equals it and only Light and Disabled differ.
    static constexpr Color32 BlackDark{0, 0, 0, 255};
    static constexpr Color32 BlackLight{100, 100, 100, 255};
    static constexpr Color32 BlackDisabled{241, 243, 245, 255};

    static constexpr Color32 YellowPrimary{253, 203, 69, 255};
    static constexpr Color32 YellowDark{232, 165, 37, 255};
    static constexpr Color32 YellowLight{252, 218, 144, 255};
    static constexpr Color32 YellowDisabled{241, 243, 245, 255};

    static constexpr Color32 GreenPrimary{85, 185, 72, 255};
    static constexpr Color32 GreenDark{30, 97, 60, 255};
    static constexpr Color32 GreenLight{139, 202, 134, 255};
    static constexpr Color32 GreenDisabled{241, 243, 245, 255};

    static constexpr Color32 BluePrimary{55, 115, 185, 255};
    static constexpr Color32 BlueDark{35, 95, 165, 255};
    static constexpr Color32 BlueLight{75, 125, 205, 255};
    static constexpr Color32 BlueDisabled{241, 243, 245, 255};

    static constexpr Color32 GrayPrimary{241, 243, 245, 255};
    // Each component is GrayPrimary less 20: 241, 243, 245 become 221, 223, 225.
    static constexpr Color32 GrayDark{221, 223, 225, 255};
    static constexpr Color32 GrayLight{251, 252, 253, 255};
    static constexpr Color32 GrayDisabled{241, 243, 245, 255};

    // No mode picks this family; it is reached by name only.
    static constexpr Color32 FacebookPrimary{139, 157, 195, 255};
    static constexpr Color32 FacebookDark{59, 89, 152, 255};
    static constexpr Color32 FacebookLight{223, 227, 238, 255};
    static constexpr Color32 FacebookDisabled{241, 243, 245, 255};

    // The family's Primary colour; Default, Gray and unknown values give Gray.
    static Color32 GetColor(ColorMode baseColor);
    // Primary, Light, Dark, Disabled, with the same fall-back to Gray.
    static std::array<Color32, 4> GetColors(ColorMode baseColor);
    // Both text button functions return the Black family in the slot order of GetColors.
    static std::array<Color32, 4> GetTextButtonColors();
    static std::array<Color32, 4> GetHyperlinkTextButtonColors();
};

}  // namespace Orv
