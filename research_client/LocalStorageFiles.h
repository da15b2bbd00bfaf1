#pragma once
// Where the research client keeps files between runs, and how: the per-user folder under the
// persistent data folder, the file names, and writes that never leave a half-written file.
//
//     <data folder>/OrvLocalStorageForDataCollection/<user>/trelis.data
//     <user>: "mturk_" + a stable 32-bit hash of the panel-worker token (panel-worker sign-in),
//             else the signed-in user's id ("-1" before consent or without a sign-in module).
//
// The folder is worked out anew at every operation, so it follows the current user. Every write
// replaces the file atomically (temporary file, sync, rename). A file that cannot be read back is
// renamed aside ("<name>.corrupt-<UTC time>") and logged, never written over.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Orv::DataCollection {

class LocalStorageFiles {
public:
    enum class StorageType { GameData = 0, Trelis = 1 };

    static constexpr std::string_view kRootFolder = "OrvLocalStorageForDataCollection";

    static std::string UserFolderName();
    // "OrvLocalStorageForDataCollection/<user>/", relative to the persistent data folder.
    static std::string BaseFolder();
    // "game" or "trelis", then "-" + the identifier when there is one, then ".data". Any other
    // kind fails (std::invalid_argument).
    static std::string FileName(StorageType type, const std::optional<std::string>& additionalIdentifier);
    // FNV-1a over the bytes, as a signed 32-bit number: the same in every run and on every platform.
    static std::int32_t StableHash(std::string_view text);

    // Creates the current user's folder if it is missing.
    static bool CreateBaseFolder();
    // Deletes the current user's folder with everything in it, then creates it again.
    static void DeleteAll();

    // Logs a file that cannot be written once, with the first cause (`failure`), until a write of
    // it succeeds again, which is logged once too.
    static void NoteWrite(const std::string& path, bool written, const std::string& failure);

    // Diagnosis: every file of the current user's folder at the Debug level; `describe` answers
    // the JSON of the parsed contents, or nothing when they do not parse.
    static void PrintDebugInfo(
        const std::function<std::optional<std::string>(const std::string& text)>& describe);
};

}  // namespace Orv::DataCollection
