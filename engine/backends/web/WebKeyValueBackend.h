#pragma once
// The settings store's document in the page's localStorage, under one key. localStorage writes
// are synchronous, so a save made while the page unloads is kept.
#include <string>

#include "engine/platform/KeyValueBackend.h"

namespace engine {

class WebKeyValueBackend : public KeyValueBackend {
public:
    // `key`: the localStorage item ("velmora.settings").
    explicit WebKeyValueBackend(std::string key);

    std::optional<std::string> Load() override;
    // False (logged) when the browser refused: storage full or switched off for the site.
    bool Save(std::string_view text) override;
    // Moves the text to "<key>.corrupt-<UTC time>" and removes it from the key.
    void SetAside(std::string_view reason) override;
    std::string Describe() const override { return "localStorage \"" + key_ + "\""; }

    // Whether this page can use localStorage at all.
    static bool Available();

private:
    std::string key_;
};

}  // namespace engine
