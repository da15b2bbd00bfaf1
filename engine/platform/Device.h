#pragma once
// Facts about the device, as the research rows report them. Headless values stand until a
// backend sets what it knows (the window's size and density, touch support in the browser).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// What of the screen a notch, rounded corners or a system bar may cover, px from each edge.
struct SafeAreaInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
    bool operator==(const SafeAreaInsets&) const = default;
};

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

class Device {
public:
    static std::string Model();
    static std::string OperatingSystem();
    static DeviceType Type();
    static bool TouchSupported();
    static int ScreenWidth();
    static int ScreenHeight();
    static float Dpi();
    // Screen pixels per CSS pixel (a 96 dpi pixel), never below 1: sizes meant for a finger or
    // an eye (touch targets, the smallest text) are given in CSS pixels and scaled by this.
    static float CssPixelRatio();
    // Made once from random bytes and kept in the persistent data folder ("device-id").
    static std::string UniqueIdentifier();

    static void SetModel(std::string_view model);
    static void SetOperatingSystem(std::string_view text);
    static void SetType(DeviceType type);
    static void SetTouchSupported(bool supported);
    static void SetScreen(int width, int height, float dpi);
    // The browser's env(safe-area-inset-*); on the desktop none, unless an option simulates them.
    static SafeAreaInsets SafeArea();
    static void SetSafeArea(SafeAreaInsets insets);
    static void SetUniqueIdentifier(std::string_view id);

    // Everything back to the headless values; the identifier is read from the data folder again.
    static void ResetFacts();
    // Changes with every Set and ResetFacts: what is made from the facts can be kept until then.
    static std::uint64_t FactsVersion();
};

}  // namespace engine
