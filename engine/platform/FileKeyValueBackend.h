#pragma once
// Desktop settings: one JSON file, replaced atomically on every save.
#include <filesystem>

#include "engine/platform/KeyValueBackend.h"

namespace engine {

class FileKeyValueBackend : public KeyValueBackend {
public:
    explicit FileKeyValueBackend(std::filesystem::path file);

    std::optional<std::string> Load() override;
    bool Save(std::string_view text) override;
    void SetAside(std::string_view reason) override;
    std::string Describe() const override;

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine
