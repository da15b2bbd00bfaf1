#include "research_client/LocalStorageFiles.h"

#include <set>
#include <stdexcept>

#include "core/Core.h"
#include "engine/platform/PersistentData.h"
#include "research_client/DataManager.h"

namespace Orv::DataCollection {

std::int32_t LocalStorageFiles::StableHash(std::string_view text) {
    // Unsigned, because the multiplication below has to wrap modulo 2^32; overflow of a signed
    // number would be undefined.
    std::uint32_t hash = 2166136261u;
    // A plain char may be signed and would extend bytes above 127, giving another hash and so
    // another folder.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    // The upper half of the range turns negative: 4294967291 becomes -5, and the folder
    // "mturk_-5".
    return static_cast<std::int32_t>(hash);
}

void LocalStorageFiles::NoteWrite(const std::string& path, bool written, const std::string& failure) {
    static std::set<std::string> failing;
    if (written) {
        if (failing.erase(path)) Core::Minimal::Log("Local storage file " + path + " is written again");
        return;
    }
    if (failing.insert(path).second)
        Core::Minimal::LogWarning("Failed to write local storage file " + path +
                                  (failure.empty() ? std::string() : " (" + failure + ")") +
                                  "; its previous contents stay, and writing is tried again");
}

std::string LocalStorageFiles::UserFolderName() {
    if (DataManager::IsMTurkLogin())
        return "mturk_" + std::to_string(StableHash(DataManager::GetMTurkToken()));
    return std::to_string(DataManager::GetUserId());
}

std::string LocalStorageFiles::BaseFolder() {
    return std::string(kRootFolder) + "/" + UserFolderName() + "/";
}

std::string LocalStorageFiles::FileName(StorageType type,
                                        const std::optional<std::string>& additionalIdentifier) {
    std::string name;
    switch (type) {
        case StorageType::GameData:
            name = "game";
            break;
        case StorageType::Trelis:
            name = "trelis";
            break;
        default:
            throw std::invalid_argument("Unknown local storage type " +
                                        std::to_string(static_cast<int>(type)));
    }
    // Trelis with identifier "a" gives "trelis-a.data"; an empty identifier counts as none.
    if (additionalIdentifier && !additionalIdentifier->empty()) name += "-" + *additionalIdentifier;
    return name + ".data";
}

bool LocalStorageFiles::CreateBaseFolder() {
    return engine::PersistentData::CreateFolder(BaseFolder());
}

void LocalStorageFiles::DeleteAll() {
    // Worked out once, so that the folder created is the one just deleted.
    const std::string folder = BaseFolder();
    engine::PersistentData::DeleteFolder(folder);
    engine::PersistentData::CreateFolder(folder);
}

void LocalStorageFiles::PrintDebugInfo(
    const std::function<std::optional<std::string>(const std::string& text)>& describe) {
    const std::string folder = BaseFolder();
    if (!engine::PersistentData::Exists(folder)) {
        Core::Debug::Log("Local storage folder " + folder + " does not exist yet on disk");
        return;
    }
    for (const auto& file : engine::PersistentData::ListFiles(folder)) {
        Core::Debug::Log("Local storage folder " + folder + " contains file: " + file);
        // A file that cannot be read is logged as empty text and still passed to describe.
        const std::string text = engine::PersistentData::ReadText(folder + file).value_or("");
        Core::Debug::Log("File: " + file + " contains: " + text);
        if (auto parsed = describe(text))
            Core::Debug::Log("File: " + file + " has successfully been deserialized to: " + *parsed);
        else
            Core::Debug::Log("File: " + file + " could not be deserialized.");
    }
}

}  // namespace Orv::DataCollection
