/*
 * Prepares the options asset in Awake, then runs its Wake, which puts the stored settings over the
 * loaded ones. An asset assigned beforehand is kept and only woken.
 */
#include "audio/MenuOptionsManager.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/scene/FieldJsonReader.h"

void MenuOptionsManager::Awake() {
    GenericSingletonClass::Awake();
    if (isDestroyed) return;
    if (!menuOptions) {
        menuOptions = std::make_shared<MenuOptions>();
        if (auto text = engine::Resources::ReadText("MenuOptions")) {
            try {
                engine::FieldJsonReader::Read(nlohmann::ordered_json::parse(*text), *menuOptions,
                                              "MenuOptions.json");
            } catch (const std::exception& e) {
                // A failed read may already have filled some fields, so the asset is replaced
                // whole.
                engine::Log::Warning(std::string("MenuOptions unreadable, using a new asset: ") + e.what());
                *menuOptions = MenuOptions{};
            }
        }
    }
    menuOptions->Wake();
}
