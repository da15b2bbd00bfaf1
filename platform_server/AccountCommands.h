#pragma once
// The researcher's account verbs of velmora-platform: "user add|list|confirm" and "mail". Passwords
// come from standard input (--password-stdin) or a prompt on the terminal without echo, never from
// the command line, which other users of the machine can read.
#include <iosfwd>
#include <map>
#include <string>

namespace platform_server {

class AccountCommands {
public:
    using Options = std::map<std::string, std::string>;

    static int Add(const Options& options, std::istream& in, std::ostream& out);
    static int List(const Options& options, std::ostream& out);
    static int Confirm(const Options& options, std::ostream& out);
    static int Mail(const Options& options, std::ostream& out);
};

}  // namespace platform_server
