/*
 * Answers questions about the machine: model, system, screen, touch and a lasting identifier. The
 * facts sit in one static Facts that is filled with defaults on first use, and the setters
 * overwrite them. Setters of descriptive facts also raise a version number, so a caller can
 * compare FactsVersion with the value it last saw instead of comparing every fact. The identifier
 * is loaded from persistent data, or made and stored there, only when first asked for.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <random>

#include "engine/platform/PersistentData.h"

#ifndef __EMSCRIPTEN__
#include <sys/utsname.h>
#endif

namespace engine {
namespace {

constexpr std::string_view kIdFile = "device-id";
constexpr std::size_t kIdLength = 32;

#ifndef __EMSCRIPTEN__
// A file that is missing or unreadable gives an empty line, which DefaultModel turns into "PC".
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}
#endif

std::string DefaultModel() {
#ifdef __EMSCRIPTEN__
    return "Browser";
#else
    auto product = FirstLine("/sys/class/dmi/id/product_name");
    return product.empty() ? "PC" : product;
#endif
}

// "Linux 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)"
std::string DefaultOperatingSystem() {
#ifdef __EMSCRIPTEN__
    return "Web";
#else
    std::string text = "Linux";
    utsname names{};
    if (::uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=". The value may be quoted or bare, so quotes are
        // removed only as a pair.
        auto value = line.substr(12);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!value.empty()) text += " " + value;
        break;
    }
    return text;
#endif
}

struct Facts {
    std::string model = DefaultModel();
    std::string operatingSystem = DefaultOperatingSystem();
    DeviceType type = DeviceType::Desktop;
    bool touch = false;
    int width = 1920;
    int height = 1080;
    float dpi = 96.0f;
    // Empty until UniqueIdentifier is first called, so a run that never asks for it neither reads
    // nor writes the id file.
    std::optional<std::string> id;
};

Facts& F() {
    static Facts facts;
    return facts;
}

// Kept outside Facts so that a reset raises it rather than setting it back; otherwise a caller
// could take changed facts for ones it had already seen.
std::uint64_t& Version() {
    static std::uint64_t version = 1;
    return version;
}

bool IsValidId(std::string_view id) {
    return id.size() == kIdLength && std::all_of(id.begin(), id.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

std::string NewId() {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    while (id.size() < kIdLength) {
        // Each draw supplies 32 bits, taken four at a time as 8 hex digits, so four draws fill the
        // 32 characters.
        auto bits = random();
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

std::string LoadOrMakeId() {
    std::string file(kIdFile);
    if (auto stored = PersistentData::ReadText(file)) {
        // The file is written with a final newline, which has to go before the exact length check.
        auto id = *stored;
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        if (IsValidId(id)) return id;
        // Moved away rather than overwritten, so the unreadable contents are kept when the new id
        // is written.
        PersistentData::SetAside(file, "not a device identifier");
    }
    auto id = NewId();
    // If it cannot be stored the id still holds for this run.
    PersistentData::WriteText(file, id + "\n");
    return id;
}

}  // namespace

std::string Device::Model() {
    return F().model;
}
std::string Device::OperatingSystem() {
    return F().operatingSystem;
}
DeviceType Device::Type() {
    return F().type;
}
bool Device::TouchSupported() {
    return F().touch;
}
int Device::ScreenWidth() {
    return F().width;
}
int Device::ScreenHeight() {
    return F().height;
}
float Device::Dpi() {
    return F().dpi;
}

std::string Device::UniqueIdentifier() {
    auto& id = F().id;
    if (!id) id = LoadOrMakeId();
    return *id;
}

void Device::SetModel(std::string_view model) {
    ++Version();
    F().model = std::string(model);
}
void Device::SetOperatingSystem(std::string_view text) {
    ++Version();
    F().operatingSystem = std::string(text);
}
void Device::SetType(DeviceType type) {
    ++Version();
    F().type = type;
}
void Device::SetTouchSupported(bool supported) {
    ++Version();
    F().touch = supported;
}

void Device::SetScreen(int width, int height, float dpi) {
    ++Version();
    F().width = width;
    F().height = height;
    F().dpi = dpi;
}

void Device::SetUniqueIdentifier(std::string_view id) {
    // Holds until the next reset: the stored file is not touched and the text is not checked
    // against the format of generated ids.
    F().id = std::string(id);
}

std::uint64_t Device::FactsVersion() {
    return Version();
}

void Device::ResetFacts() {
    ++Version();
    // Building new Facts reads the model and system name again and forgets the cached id, so the
    // next request goes back to the stored file.
    F() = Facts{};
}

}  // namespace engine
