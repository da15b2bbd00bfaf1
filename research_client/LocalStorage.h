#pragma once
// A typed file in the current user's research folder (see LocalStorageFiles for the folder, the
// names and the write rules). T is read and written through its JSON conversion.
//
//     LocalStorage<BufferedData> unsent(LocalStorage<BufferedData>::StorageType::Trelis);  // "trelis.data"
//     unsent.Store(items);
//     std::optional<BufferedData> back = unsent.Load();
#include <optional>
#include <string>
#include <utility>

#include "core/Core.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/PersistentData.h"
#include "engine/scene/TypeName.h"
#include "research_client/LocalStorageFiles.h"

namespace Orv::DataCollection {

template <class T>
class LocalStorage {
public:
    using StorageType = LocalStorageFiles::StorageType;

    explicit LocalStorage(StorageType type, std::optional<std::string> identifier = std::nullopt)
        : storageType(type), additionalIdentifier(std::move(identifier)) {
        LocalStorageFiles::CreateBaseFolder();
    }

    // The file relative to the persistent data folder, for the current user.
    std::string FilePath() const {
        return LocalStorageFiles::BaseFolder() +
               LocalStorageFiles::FileName(storageType, additionalIdentifier);
    }

    // Replaces the file's contents atomically. False when the old contents stay. A file that
    // cannot be written (a full or read-only disk) is logged when that starts and when it ends,
    // not at every try: the resend loop tries again every few seconds.
    bool Store(const T& data) const {
        const std::string path = FilePath();
        engine::AtomicFile::ErrorCapture capture;
        const bool written =
            engine::PersistentData::WriteText(path, engine::WriteJson(nlohmann::ordered_json(data)));
        LocalStorageFiles::NoteWrite(path, written, capture.text());
        return written;
    }

    // The stored T, or nothing when there is no file. A file that does not parse as T is logged
    // and set aside, so that the next Store cannot overwrite what may still be recovered.
    std::optional<T> Load() const {
        const std::string path = FilePath();
        if (!engine::PersistentData::Exists(path)) return std::nullopt;
        std::string why;
        if (auto text = engine::PersistentData::ReadText(path)) {
            std::string parseError;
            if (auto document = engine::TryParseJson(*text, path, &parseError)) {
                try {
                    return document->template get<T>();
                } catch (const std::exception& e) {
                    why = e.what();
                }
            } else {
                why = parseError;
            }
        } else {
            why = "the file cannot be read";
        }
        Core::Minimal::LogWarning("Failed to deserialize local storage into " + engine::ShortTypeName<T>());
        engine::PersistentData::SetAside(path, why);
        return std::nullopt;
    }

    static void DeleteAll() { LocalStorageFiles::DeleteAll(); }

    void PrintDebugInfo() const {
        LocalStorageFiles::PrintDebugInfo([](const std::string& text) -> std::optional<std::string> {
            auto document = engine::TryParseJson(text, "local storage");
            if (!document) return std::nullopt;
            try {
                return engine::WriteJson(nlohmann::ordered_json(document->template get<T>()));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        });
    }

    StorageType storageType;
    std::optional<std::string> additionalIdentifier;
};

}  // namespace Orv::DataCollection
