#pragma once
// The forgiving second reader of server answers: it reads an object document into a T member by
// member and skips any member that T's JSON reading cannot take (a wrong type, a text where an
// object belongs), leaving that field as T's constructor made it; inside a skipped object it
// keeps what still fits. A failure envelope like {"success": false, "message": "m", "data": ""}
// thus still reads as success false with its message, where the strict reader gives up.
//
// It needs nothing from T but a default constructor and a from_json that leaves missing members
// alone. Text that is not JSON, or JSON that is not an object, is a JsonError.
#include <functional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace Orv {

class SimpleJsonReader {
public:
    template <class T>
    requires std::default_initializable<T> && requires(const nlohmann::json& j, T& value) { j.get_to(value); }
    static T Read(std::string_view text) {
        const nlohmann::json document = ParseObject(text);
        auto fits = [](const nlohmann::json& candidate) {
            try {
                T probe{};
                candidate.get_to(probe);
                return true;
            } catch (...) {
                return false;
            }
        };
        T value{};
        KeepWhatFits(document, fits).get_to(value);
        return value;
    }

private:
    using Fits = std::function<bool(const nlohmann::json&)>;

    static nlohmann::json ParseObject(std::string_view text);
    // The members of `document` that T takes, each tried on its own inside a document that is
    // otherwise empty.
    static nlohmann::json KeepWhatFits(const nlohmann::json& document, const Fits& fits);
};

}  // namespace Orv
