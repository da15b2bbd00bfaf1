#include "core/CredentialMask.h"

#include <cctype>

namespace Orv {

bool CredentialMask::IsSensitiveName(std::string_view name) {
    // Compare without case and separators, so "api-key", "apiKey" and "API_KEY" are one name.
    std::string folded;
    for (char ch : name) {
        if (ch == '-' || ch == '_' || ch == ' ' || ch == '.') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (std::string_view part :
         {"password", "passwd", "token", "secret", "apikey", "accesskey", "authorization", "cookie"})
        if (folded.find(part) != std::string::npos) return true;
    // A player's profile details are personal data: kept out of the log like secrets.
    for (std::string_view profile :
         {"firstname", "lastname", "fullname", "nickname", "displayname", "postcode", "city", "birthday",
          "birthmonth", "birthyear", "gender", "nationality", "education", "employment"})
        if (folded == profile) return true;
    return folded == "key";
}

}  // namespace Orv
