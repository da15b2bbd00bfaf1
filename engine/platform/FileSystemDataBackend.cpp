/*
 * Carries out the data folder's file operations on a real disk. Paths given relative to the root
 * go through Full; AtomicFile then does the reading, writing, appending and setting aside, while
 * std::filesystem does the rest with error codes, so that its failures come back as return values.
 * The three listings share List, which filters one folder by Kind.
 */
#include "engine/platform/FileSystemDataBackend.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace engine {

FileSystemDataBackend::FileSystemDataBackend(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path FileSystemDataBackend::Full(const std::filesystem::path& relative) const {
    // Joining an empty path would add a trailing separator, so the root is returned as it is: with
    // root "/data", "" gives "/data" and "a/b" gives "/data/a/b".
    return relative.empty() ? root_ : root_ / relative;
}

std::optional<std::string> FileSystemDataBackend::ReadText(const std::filesystem::path& relative) {
    return AtomicFile::Read(Full(relative));
}

bool FileSystemDataBackend::WriteText(const std::filesystem::path& relative, std::string_view text) {
    return AtomicFile::Write(Full(relative), text);
}

bool FileSystemDataBackend::AppendText(const std::filesystem::path& relative, std::string_view text) {
    return AtomicFile::Append(Full(relative), text);
}

bool FileSystemDataBackend::Exists(const std::filesystem::path& relative) {
    std::error_code ec;
    return std::filesystem::exists(Full(relative), ec);
}

bool FileSystemDataBackend::CreateFolder(const std::filesystem::path& relative) {
    std::error_code ec;
    auto folder = Full(relative);
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // what stands at the path afterwards.
    if (std::filesystem::is_directory(folder, ec)) return true;
    AtomicFile::ReportFailure("Cannot create the folder " + folder.string() + ": " +
                              (ec ? ec.message() : std::string("a file is in the way")));
    return false;
}

bool FileSystemDataBackend::DeleteFolder(const std::filesystem::path& relative) {
    std::error_code ec;
    auto folder = Full(relative);
    // A folder that is already gone counts as deleted, so the call can be repeated.
    if (!std::filesystem::exists(folder, ec)) return true;
    // remove_all would delete a plain file as well, so the type is checked first.
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("Not deleting " + folder.string() + ": it is not a folder");
        return false;
    }
    std::filesystem::remove_all(folder, ec);
    if (!ec) return true;
    Log::Error("Cannot delete the folder " + folder.string() + ": " + ec.message());
    return false;
}

bool FileSystemDataBackend::DeleteFile(const std::filesystem::path& relative) {
    std::error_code ec;
    auto file = Full(relative);
    if (!std::filesystem::exists(file, ec)) return true;
    // remove would also take an empty folder, so folders are refused here and left to
    // DeleteFolder.
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error("Not deleting " + file.string() + ": it is a folder");
        return false;
    }
    std::filesystem::remove(file, ec);
    if (!ec) return true;
    Log::Error("Cannot delete " + file.string() + ": " + ec.message());
    return false;
}

std::vector<std::string> FileSystemDataBackend::ListFiles(const std::filesystem::path& relative) {
    return List(relative, Kind::Files);
}

std::vector<std::string> FileSystemDataBackend::ListFolders(const std::filesystem::path& relative) {
    return List(relative, Kind::Folders);
}

std::vector<std::string> FileSystemDataBackend::ListTemporaryFiles(const std::filesystem::path& relative) {
    return List(relative, Kind::TemporaryFiles);
}

std::vector<std::string> FileSystemDataBackend::List(const std::filesystem::path& relative, Kind kind) const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec at once and gives an empty list; an error while
    // stepping ends the loop and keeps the names found so far.
    for (std::filesystem::directory_iterator it(Full(relative), ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, which ends the loop: an entry whose type cannot be read is only
        // skipped.
        std::error_code typeError;
        bool wanted = false;
        switch (kind) {
            case Kind::Files:
                wanted = it->is_regular_file(typeError) && !AtomicFile::IsTemporary(it->path());
                break;
            case Kind::Folders:
                wanted = it->is_directory(typeError);
                break;
            case Kind::TemporaryFiles:
                wanted = it->is_regular_file(typeError) && AtomicFile::IsTemporary(it->path());
                break;
        }
        if (wanted) names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::filesystem::path> FileSystemDataBackend::SetAside(const std::filesystem::path& relative,
                                                                     std::string_view reason) {
    auto moved = AtomicFile::SetAside(Full(relative), reason);
    if (!moved) return std::nullopt;
    // The caller gets a path relative to the root again: for "runs/a.json" it is "runs/" plus the
    // new file name.
    return relative.parent_path() / moved->filename();
}

}  // namespace engine
