#pragma once
// An exclusive claim on a folder of the persistent data folder, held for as long as this object
// lives. Desktop: flock on "<folder>/lock", which the kernel releases when the process ends, however
// it ends, so a claim never outlives its process. Browser: each tab has a file system of its own
// (restored from IndexedDB at start), so no other process can write into this copy of the folder
// and the claim is always granted (see OutboxRuns for what two open tabs of one site mean).
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Outcome { Acquired, HeldElsewhere, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Never waits. The folder must exist. With `create` false a folder without a lock file is not
    // claimed (Failed): its creator has not claimed it yet. *error says why when Failed.
    static Outcome TryAcquire(const std::filesystem::path& folder, FolderLock& lock, bool create = true,
                              std::string* error = nullptr);

    bool held() const { return held_; }
    void Release();

    static constexpr const char* kFileName = "lock";

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace engine
