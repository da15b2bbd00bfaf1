// The study content document (modules, levels, recipes). Anything wrong with it is a ContentError
// naming the place; anything else that escapes is a fault.
#include "kitchen/level/ModuleContent.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)Game::Scripts::V2::ModuleContent::Parse(
            std::string_view(reinterpret_cast<const char*>(data), size), "content/modules.json");
    } catch (const Game::Scripts::V2::ContentError&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "study content: %s escaped: %s\n", typeid(e).name(), e.what());
        std::abort();
    }
    return 0;
}
