#pragma once
// A .zip archive of stored (uncompressed) files, built in memory: what any unzip tool, Python's
// zipfile and the desktop file managers open. No ZIP64: an archive stays under 4 GiB and 65,535 files.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform_server {

class ZipArchive {
public:
    // Adds one file under `name` ('/' between folders). Throws std::length_error past the limits.
    void Add(const std::string& name, std::string_view data);
    // The whole archive; nothing may be added after.
    std::string Finish();

    static std::uint32_t Crc32(std::string_view data);

private:
    std::string body;
    std::string directory;
    std::uint16_t files = 0;
};

}  // namespace platform_server
