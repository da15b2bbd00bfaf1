// velmora-sheet-pack: turns CSV exports of the translation sheets into the packaged document.
//
//   velmora-sheet-pack --output resources/Orv/localization.csv menus.csv sign-in.csv ...
//   velmora-sheet-pack --check resources/Orv/localization.csv
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sheet_pack/SheetPacker.h"

namespace {

// Goes to standard output for --help and to standard error when the arguments are wrong.
constexpr const char* kUsage =
    "usage: velmora-sheet-pack (--output FILE | --check) INPUT.csv...\n"
    "  Merges CSV exports of translation sheets into one sheet as the game reads it: the first\n"
    "  input's header row is kept, every other input must have the same header, data rows are\n"
    "  appended. Byte order marks and \"\\r\\n\" line ends are removed; a token that appears twice,\n"
    "  an unclosed quote or a row wider than the header stops the tool.\n"
    "  --output FILE  write the packed sheet (replaced in one step)\n"
    "  --check        only check the inputs and the merge\n";

// Binary mode hands over the bytes unchanged on every platform, leaving line ends to
// SheetPacker::Clean. An empty file gives an empty string, not an error here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a sibling file first, so a failed write leaves the old output as it was. The sibling
// shares the directory, which lets the rename replace the target without copying between file
// systems.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Pushes buffered bytes out before the test, which then catches a failed open, write or
        // flush alike. The enclosing block closes the file before it is renamed.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string output;
    bool check = false;
    std::vector<Orv::GoogleSheet::SheetPacker::Input> inputs;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--help" || args[i] == "-h") {
                std::cout << kUsage;
                return 0;
            } else if (args[i] == "--check") {
                check = true;
            } else if (args[i] == "--output" && i + 1 < args.size()) {
                // Takes the next argument whatever it looks like and skips it: for "--output
                // out.csv a.csv" the loop goes on at a.csv. A final "--output" with no value falls
                // through to the unknown option branch.
                output = args[++i];
            } else if (!args[i].empty() && args[i][0] == '-') {
                std::cerr << "velmora-sheet-pack: unknown option " << args[i] << "\n" << kUsage;
                return 2;
            } else {
                inputs.push_back({args[i], ReadFile(args[i])});
            }
        }
        // Exactly one mode must be chosen: with both or neither, the two sides are equal and the
        // usage is shown.
        if (inputs.empty() || check == !output.empty()) {
            std::cerr << kUsage;
            return 2;
        }
        // Runs in both modes and before any writing, so a bad sheet ends in the catch block with
        // exit code 1 and the output untouched.
        const std::string packed = Orv::GoogleSheet::SheetPacker::Pack(inputs);
        if (!output.empty()) WriteFileAtomically(output, packed);
        std::cerr << "velmora-sheet-pack: " << inputs.size()
                  << (output.empty() ? " sheet(s) checked" : " sheet(s) packed into " + output) << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "velmora-sheet-pack: " << e.what() << "\n";
        return 1;
    }
}
