#pragma once
// Where the settings store keeps its document: a JSON file on desktop, localStorage in the
// browser, memory in tests. The store owns the format; a backend only moves the text.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueBackend {
public:
    virtual ~KeyValueBackend() = default;

    // The stored text, or nullopt when nothing has been stored yet. A backend that finds stored
    // data it cannot read sets it aside itself, logs it, and answers nullopt.
    virtual std::optional<std::string> Load() = 0;

    // Replaces the stored text as one step; false when it was not stored.
    virtual bool Save(std::string_view text) = 0;

    // The stored text could not be parsed: keep it somewhere the next Save does not overwrite.
    virtual void SetAside(std::string_view reason) = 0;

    // For log lines: where the settings live.
    virtual std::string Describe() const = 0;
};

}  // namespace engine
