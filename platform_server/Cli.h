#pragma once
// The velmora-platform command line:
//   velmora-platform serve [--db FILE] [--host 127.0.0.1] [--port N] [--config FILE] [--web-root DIR]
//   velmora-platform export --db FILE --table NAME [--out FILE.csv]
//   velmora-platform codebook --out DIR
//   velmora-platform tables --db FILE
//   velmora-platform study-password --config FILE [--password-stdin]
//   velmora-platform --help
#include <iosfwd>

namespace platform_server {

// Returns the process exit code: 0 done, 1 failed, 2 wrong usage.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace platform_server
