#pragma once
// The platform's answer envelope: `success`, `code`, `message` and `data`.
//
//     ServerResponse<>        data is text
//     ServerResponse<T>       derives from ServerResponse<> and replaces data by a T
//
// Reading from JSON matches members by name; a missing or null member leaves the field as it
// was, a member of the wrong type is a JsonError naming it (the web client then tries its simple
// reader, which skips such members). An absent or empty message means "no message".
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

#include "core/JsonMember.h"
#include "engine/json/Json.h"

namespace Orv {

template <class T = void>
class ServerResponse;

template <>
class ServerResponse<void> {
public:
    bool success = false;
    std::string code;
    std::string message;
    std::string data;

    // success true, everything else empty.
    static ServerResponse Success() {
        ServerResponse response;
        response.success = true;
        return response;
    }
};

template <class T>
class ServerResponse : public ServerResponse<void> {
public:
    // Hides the text data of the untyped envelope, which stays empty.
    T data{};

    static ServerResponse Success() {
        ServerResponse response;
        response.success = true;
        return response;
    }
};

namespace detail {

// Like ReadJsonMember, with null read as absent: the platform writes null for "nothing".
template <class BasicJson, class T>
void ReadEnvelopeMember(const BasicJson& object, std::string_view name, T& field) {
    if (object.is_object()) {
        auto it = object.find(name);
        if (it != object.end() && it->is_null()) return;
    }
    ReadJsonMember(object, name, field);
}

// ServerResponse<X> for some X, or a class derived from one (overload ranking prefers the
// derived-to-base conversion over the one to void*).
template <class X>
requires(!std::is_void_v<X>) std::true_type DerivesFromTypedServerResponse(const ServerResponse<X>*);
std::false_type DerivesFromTypedServerResponse(const void*);

template <class T>
struct IsTypedServerResponse : std::false_type {};
template <class X>
struct IsTypedServerResponse<ServerResponse<X>> : std::bool_constant<!std::is_void_v<X>> {};

template <class T>
concept JsonReadable = !std::is_void_v<T> && requires(const nlohmann::json& j, T& value) {
    j.get_to(value);
};
template <class T>
concept JsonWritable = !std::is_void_v<T> && requires(nlohmann::json & j, const T& value) {
    j = value;
};

template <class T>
concept ResponseReadable = std::default_initializable<T> && JsonReadable<T>;

}  // namespace detail

void from_json(const nlohmann::json& j, ServerResponse<>& response);

// Only the untyped envelope itself: a typed one whose data cannot be written is not writable
// (rather than written as an untyped one with empty data).
template <class R>
requires std::same_as<R, ServerResponse<>>
void to_json(nlohmann::json& j, const R& response) {
    j = nlohmann::json{{"success", response.success},
                       {"code", response.code},
                       {"message", response.message},
                       {"data", response.data}};
}

template <class T>
requires detail::JsonReadable<T>
void from_json(const nlohmann::json& j, ServerResponse<T>& response) {
    detail::ReadEnvelopeMember(j, "success", response.success);
    detail::ReadEnvelopeMember(j, "code", response.code);
    detail::ReadEnvelopeMember(j, "message", response.message);
    detail::ReadEnvelopeMember(j, "data", response.data);
}

template <class T>
requires detail::JsonWritable<T>
void to_json(nlohmann::json& j, const ServerResponse<T>& response) {
    j = nlohmann::json{{"success", response.success},
                       {"code", response.code},
                       {"message", response.message},
                       {"data", response.data}};
}

}  // namespace Orv
