#pragma once
// The text forms of requests, answers and failures in the web client's log lines, with every
// credential written as "****": passwords, tokens ("sessionToken", "mturkToken", "auth_token",
// ...), keys and secrets, by the names CredentialMask knows.
#include <exception>
#include <string>
#include <string_view>

#include "core/RequestPackage.h"

namespace Orv {

class WebServiceLogText {
public:
    // "k=v; k2=v2", in the form's order.
    static std::string Body(const TextDictionary& body);

    // An answer as it came, except the values of credential members. Works on text that is not
    // valid JSON too (an error page, a cut-off answer): every quoted name followed by ':' counts.
    static std::string Answer(std::string_view text);

    // A URL with the values of credential query parameters masked.
    static std::string Url(std::string_view url);

    // A failure's message followed by the chain of failures inside it (" ---> " + inner), the
    // network failures named as such.
    static std::string Failure(std::exception_ptr failure);
};

}  // namespace Orv
