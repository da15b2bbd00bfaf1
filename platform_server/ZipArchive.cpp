/*
 * Builds a .zip in memory from two strings that grow side by side: Add() writes a local header,
 * name and data to `body`, and the matching central entry, with that header's offset, to
 * `directory`. Finish() joins them and appends the end record that leads a reader back to the
 * directory. Numbers go out low byte first through Put16() and Put32().
 */
#include "platform_server/ZipArchive.h"

#include <array>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace platform_server {

namespace {

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The archive's files carry the time they were packed, in the DOS form of the format.
std::pair<std::uint16_t, std::uint16_t> DosTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Seconds are kept in steps of two: 13:45:30 packs to (13 << 11) | (45 << 5) | 15 = 28079.
    const auto time = static_cast<std::uint16_t>((utc.tm_hour << 11) | (utc.tm_min << 5) | (utc.tm_sec / 2));
    // Years count from 1980 but tm_year from 1900, hence the 80: 17 May 2024 gives (44 << 9) | (5
    // << 5) | 17 = 22705.
    const auto date =
        static_cast<std::uint16_t>(((utc.tm_year - 80) << 9) | ((utc.tm_mon + 1) << 5) | utc.tm_mday);
    return {time, date};
}

}  // namespace

std::uint32_t ZipArchive::Crc32(std::string_view data) {
    // Built once, on the first call. Entry n is the remainder of the single byte n, which lets the
    // loop below take a byte per step instead of a bit.
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void ZipArchive::Add(const std::string& name, std::string_view data) {
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    // The 30 is the fixed part of the local header. Checked before anything is written, so a
    // refused file leaves the archive as it was.
    if (files == std::numeric_limits<std::uint16_t>::max() || name.size() > 0xFFFF ||
        body.size() + data.size() + name.size() + 30 >= kLimit)
        throw std::length_error("the archive would outgrow the plain .zip format");
    const std::uint32_t crc = Crc32(data);
    const auto [time, date] = DosTimeNow();
    // Taken before the header is appended: the directory must point at the header's first byte.
    const auto offset = static_cast<std::uint32_t>(body.size());
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto nameSize = static_cast<std::uint32_t>(name.size());
    // Bit 11: the names are UTF-8.
    constexpr std::uint32_t kFlags = 0x0800;

    Put32(body, 0x04034B50);
    Put16(body, 20);  // version needed: 2.0
    Put16(body, kFlags);
    Put16(body, 0);  // stored
    Put16(body, time);
    Put16(body, date);
    Put32(body, crc);
    Put32(body, size);
    Put32(body, size);
    Put16(body, nameSize);
    Put16(body, 0);
    body += name;
    body.append(data.data(), data.size());

    Put32(directory, 0x02014B50);
    Put16(directory, 0x0314);  // made by: Unix, 2.0
    Put16(directory, 20);
    Put16(directory, kFlags);
    Put16(directory, 0);
    Put16(directory, time);
    Put16(directory, date);
    Put32(directory, crc);
    Put32(directory, size);
    Put32(directory, size);
    Put16(directory, nameSize);
    Put16(directory, 0);               // extra
    Put16(directory, 0);               // comment
    Put16(directory, 0);               // disk
    Put16(directory, 0);               // internal attributes
    Put32(directory, 0100644u << 16);  // a plain file, rw-r--r--
    Put32(directory, offset);
    directory += name;
    ++files;
}

std::string ZipArchive::Finish() {
    const auto directoryOffset = static_cast<std::uint32_t>(body.size());
    const auto directorySize = static_cast<std::uint32_t>(directory.size());
    std::string archive = std::move(body);
    archive += directory;
    Put32(archive, 0x06054B50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, files);
    Put16(archive, files);
    Put32(archive, directorySize);
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    // A moved-from string has an unspecified value until it is cleared.
    body.clear();
    directory.clear();
    files = 0;
    return archive;
}

}  // namespace platform_server
