#pragma once
// Facts about the device, as the research rows report them. Headless values stand until a
// backend sets what it knows (the window's size and density, touch support in the browser).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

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
    // Made once from random bytes and kept in the persistent data folder ("device-id").
    static std::string UniqueIdentifier();

    static void SetModel(std::string_view model);
    static void SetOperatingSystem(std::string_view text);
    static void SetType(DeviceType type);
    static void SetTouchSupported(bool supported);
    static void SetScreen(int width, int height, float dpi);
    static void SetUniqueIdentifier(std::string_view id);

    // Everything back to the headless values; the identifier is read from the data folder again.
    static void ResetFacts();
    // Changes with every Set and ResetFacts: what is made from the facts can be kept until then.
    static std::uint64_t FactsVersion();
};

}  // namespace engine
