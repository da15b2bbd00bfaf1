#pragma once
// One consent form of a game version in one language, as the platform sends it.
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/Checkbox.h"
#include "core/ServerResponse.h"
#include "engine/json/Json.h"

namespace Orv::Authentication {

class Form {
public:
    std::int32_t ID = 0;
    std::int32_t gameVersionId = 0;
    std::string title;
    // Rich text; shown with every double line break reduced to one (ContentAsShown).
    std::string content;
    // "account", "game" or "tos".
    std::string type;
    bool showToUser = false;
    std::string language;
    std::vector<Checkbox> checkboxes;

    // The text as the consent screens show it: an empty line between paragraphs is one break.
    static std::string ContentAsShown(std::string text) {
        // One pass, as a plain replace of "\n\n" by "\n" does: four breaks become two.
        for (std::size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 1))
            text.erase(at, 1);
        return text;
    }
};

inline void from_json(const nlohmann::json& j, Form& f) {
    detail::ReadEnvelopeMember(j, "ID", f.ID);
    detail::ReadEnvelopeMember(j, "gameVersionId", f.gameVersionId);
    detail::ReadEnvelopeMember(j, "title", f.title);
    detail::ReadEnvelopeMember(j, "content", f.content);
    detail::ReadEnvelopeMember(j, "type", f.type);
    detail::ReadEnvelopeMember(j, "showToUser", f.showToUser);
    detail::ReadEnvelopeMember(j, "language", f.language);
    detail::ReadEnvelopeMember(j, "checkboxes", f.checkboxes);
}

}  // namespace Orv::Authentication
