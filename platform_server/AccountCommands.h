#pragma once
// The researcher's account verbs of velmora-platform: "user add|list|confirm|export|delete", "mail" and
// "study-password".
// Passwords come from standard input (--password-stdin) or a prompt on the terminal without echo, never from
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
    // Everything stored about one player, as JSON (to --out FILE, readable by its owner only, or
    // to `out`).
    static int Export(const Options& options, std::ostream& out);
    // Removes the player's account, profile and sessions; research rows stay, unlinked, and consent
    // records stay as evidence under a tombstone id.
    static int Delete(const Options& options, std::ostream& out);
    // Stores the study dashboard's researcher password, as an Argon2id hash, in the --config file
    // ("study_password_hash"), keeping the file's other settings.
    static int StudyPassword(const Options& options, std::istream& in, std::ostream& out);
};

}  // namespace platform_server
