/*
 * Looks up a text by key and always returns something to show, falling back to the key when the
 * lookup finds nothing or throws.
 */
#include "accounts/AuthText.h"

#include <exception>

#include "core/Core.h"
#include "localization/Localization.h"

namespace Orv::Authentication {

std::string AuthText::Get(std::string_view key) {
    try {
        if (auto text = Localization::GetLocalizedText(key)) return *text;
    } catch (const std::exception& e) {
        Core::Minimal::LogWarning("The translations cannot be read: " + std::string(e.what()));
    }
    return std::string(key);
}

}  // namespace Orv::Authentication
