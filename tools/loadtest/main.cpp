// velmora-loadtest: simulated players against a running velmora-platform (see LoadTest.h).
#include "tools/loadtest/LoadTest.h"

#include <curl/curl.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

int Usage() {
    std::cerr
        << "usage: velmora-loadtest --server http://HOST:PORT --fixture PLAY.json [--players N]\n"
           "         [--pace play|fast] [--mode row|batch] [--batch-rows N] [--db FILE]\n"
           "         [--api-root-path /prefix] [--players-per-address N] [--timeout SECONDS] [--threads N]\n"
           "  The api key comes from VELMORA_API_KEY. With --db (the server's SQLite file), checks that\n"
           "  every row of the run is stored exactly once. Players spread over 127.0.0.2, .3, ... in\n"
           "  groups of --players-per-address (default 50; 0: one address) when the server is on\n"
           "  loopback, under the server's connections-per-address cap.\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    loadtest::LoadOptions options;
    std::string fixture;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (name == "--server") {
            options.server = value;
        } else if (name == "--fixture") {
            fixture = value;
        } else if (name == "--players") {
            options.players = std::stoul(value);
        } else if (name == "--pace") {
            if (value != "play" && value != "fast") return Usage();
            options.pace = value == "play";
        } else if (name == "--mode") {
            if (value != "row" && value != "batch") return Usage();
            options.batch = value == "batch";
        } else if (name == "--batch-rows") {
            options.batchRows = std::stoul(value);
        } else if (name == "--db") {
            options.db = value;
        } else if (name == "--api-root-path") {
            options.apiRootPath = value;
        } else if (name == "--players-per-address") {
            options.playersPerAddress = std::stoul(value);
        } else if (name == "--threads") {
            options.threads = std::stoul(value);
        } else if (name == "--timeout") {
            options.timeoutSeconds = std::stod(value);
        } else {
            return Usage();
        }
    }
    if (options.server.empty() || fixture.empty() || options.players == 0 || options.batchRows == 0)
        return Usage();
    if (const char* key = std::getenv("VELMORA_API_KEY")) options.apiKey = key;
    try {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        loadtest::LoadTest test(options, loadtest::LoadTest::ReadFixture(fixture));
        const loadtest::LoadReport report = test.Run();
        std::cout << report.Describe();
        const bool clean = report.refused == 0 && report.rowsAnswered == report.rowsSent &&
                           (!report.checked || (report.keysStoredTwice == 0 && report.keysMissing == 0));
        return clean ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "velmora-loadtest: " << e.what() << "\n";
        return 2;
    }
}
