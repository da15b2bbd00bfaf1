#pragma once
// Files that must never be half-written. Write puts the bytes in a temporary file next to the
// target, flushes it to disk and renames it over the target, so a crash leaves either the old or
// the new contents, never a mix. A file that a caller cannot parse is set aside, not overwritten.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Creates missing parent folders. The file is readable by its owner only (it may hold a
    // session). Returns false (and logs why) when the target was not replaced.
    static bool Write(const std::filesystem::path& path, std::string_view bytes);

    // Appends to a file that exists and syncs its data (fdatasync): cheaper than Write, as no
    // file is created and no folder synced. Not atomic: a crash may keep part of the bytes, so a
    // caller frames what it appends (a checksummed record) and its reader drops a torn tail.
    static bool Append(const std::filesystem::path& path, std::string_view bytes);

    // The whole file, or nullopt when it does not exist or cannot be read (*error says which).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);

    // Renames the file to "<name>.corrupt-<UTC timestamp>" and logs a warning with the reason.
    // Returns the new path, or nullopt when there was nothing to move or the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                         std::string_view reason);

    // The temporary file Write uses for `path`; a crash can leave it behind. Readers never look
    // at it, and RemoveLeftover deletes it (owners call it when they first open their file).
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
    static bool IsTemporary(const std::filesystem::path& path);
    static void RemoveLeftover(const std::filesystem::path& path);
    // The name of the file a temporary file was being written for ("a.rows" for
    // "a.rows.123.atomic-tmp"), or nothing for any other name.
    static std::optional<std::string> TargetOfTemporary(const std::string& name);

    // While one lives, Write reports its failures here instead of the log: a caller that retries
    // a write on every frame logs the failure once, when it begins, not on every attempt.
    class ErrorCapture {
    public:
        ErrorCapture();
        ~ErrorCapture();
        ErrorCapture(const ErrorCapture&) = delete;
        ErrorCapture& operator=(const ErrorCapture&) = delete;
        // The first failure reported while it lived ("" when none).
        const std::string& text() const { return text_; }

    private:
        friend class AtomicFile;
        std::string text_;
        ErrorCapture* outer_;
    };

    // Test hook: while set, Write stops after the temporary file is complete and before the
    // rename, as a process killed at that moment would, and returns false.
    static void SimulateCrashBeforeRename(bool enabled);

    // Logs a failed write as an error, or hands it to the ErrorCapture that lives.
    static void ReportFailure(const std::string& text);
};

}  // namespace engine
