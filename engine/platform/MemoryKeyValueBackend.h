#pragma once
// Settings kept in memory only: tests, and builds where no persistent store is plugged in.
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/KeyValueBackend.h"

namespace engine {

class MemoryKeyValueBackend : public KeyValueBackend {
public:
    MemoryKeyValueBackend() = default;
    explicit MemoryKeyValueBackend(std::string stored) : stored_(std::move(stored)) {}

    std::optional<std::string> Load() override { return stored_; }
    bool Save(std::string_view text) override;
    void SetAside(std::string_view reason) override;
    std::string Describe() const override { return "memory"; }

    // What the last Save stored, and what the last SetAside moved away.
    const std::optional<std::string>& Stored() const { return stored_; }
    const std::optional<std::string>& SetAsideText() const { return setAside_; }
    int SaveCount() const { return saves_; }

private:
    std::optional<std::string> stored_;
    std::optional<std::string> setAside_;
    int saves_ = 0;
};

}  // namespace engine
