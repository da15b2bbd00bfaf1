#pragma once
// The game's four palette colours, given as hexadecimal text and turned into colours at start-up,
// and the text-to-colour conversion they use.
#include <string_view>

#include "engine/scene/Math.h"

class VelmoraConstants {
public:
    // "rrggbb" or "rrggbbaa", with or without a leading "#": a leading "#" is dropped, six digits
    // get "FF" appended, and the text is read as one 32-bit number with red in its top byte and
    // alpha in its lowest. Text that is not a hexadecimal number of at most eight digits throws
    // std::invalid_argument.
    static engine::Color ToColor(std::string_view color);

    static constexpr std::string_view LightBlueHex = "d0fef6";
    static constexpr std::string_view MediumBlueHex = "a7d5db";
    static constexpr std::string_view DarkBlueHex = "05717d";
    static constexpr std::string_view GreenBlueHex = "7db4ba";

    static inline const engine::Color LightBlue = ToColor(LightBlueHex);
    static inline const engine::Color MediumBlue = ToColor(MediumBlueHex);
    static inline const engine::Color DarkBlue = ToColor(DarkBlueHex);
    static inline const engine::Color GreenBlue = ToColor(GreenBlueHex);
};
