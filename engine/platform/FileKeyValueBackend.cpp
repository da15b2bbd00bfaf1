#include "engine/platform/FileKeyValueBackend.h"

#include <system_error>
#include <utility>

#include "engine/platform/AtomicFile.h"

namespace engine {

FileKeyValueBackend::FileKeyValueBackend(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> FileKeyValueBackend::Load() {
    // A temporary file means an earlier save died before its rename; the target still holds the
    // last complete save.
    AtomicFile::RemoveLeftover(file_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return std::nullopt;
    std::string error;
    auto text = AtomicFile::Read(file_, &error);
    if (!text) AtomicFile::SetAside(file_, error);
    return text;
}

bool FileKeyValueBackend::Save(std::string_view text) {
    return AtomicFile::Write(file_, text);
}

void FileKeyValueBackend::SetAside(std::string_view reason) {
    AtomicFile::SetAside(file_, reason);
}

std::string FileKeyValueBackend::Describe() const {
    return file_.string();
}

}  // namespace engine
