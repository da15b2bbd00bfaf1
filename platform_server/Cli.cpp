/*
 * Turns a command line into one run of the platform program. RunCli picks the command from the
 * first argument, ParseOptions checks the rest against that command's own option list, and a
 * command function does the work with the resulting map. Mistakes in the call travel as UsageError
 * and other failures as ordinary exceptions; RunCli turns both into a message and an exit code.
 * The reading commands open the store read-only, and file output goes to a ".partial" neighbour
 * that is renamed once complete. Serve is the long-running case: it merges its settings, starts
 * the server on a second thread and waits for a signal.
 */
#include "platform_server/Cli.h"

#include "platform_server/AccountCommands.h"
#include "platform_server/Codebook.h"
#include "platform_server/ConsentLibrary.h"
#include "platform_server/CsvWriter.h"
#include "platform_server/ExportBundle.h"
#include "platform_server/KnownTables.h"
#include "platform_server/PlatformServer.h"
#include "platform_server/PlatformStores.h"
#include "platform_server/Rescorer.h"
#include "platform_server/SecureTokens.h"
#include "platform_server/ServerLog.h"
#include "platform_server/TraceAssembler.h"

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

namespace platform_server {

namespace {

// Printed to the normal stream with exit code 0 when help is asked for, and to the error stream
// with code 2 after a wrong call. Nothing ties this text to the option lists in RunCli, so a new
// option has to be added in both places.
constexpr const char* kUsage =
    "usage:\n"
    "  velmora-platform serve [--db FILE] [--host 127.0.0.1] [--port N] [--config FILE] [--web-root DIR]\n"
    "      Serve the platform API on http://HOST:PORT (default 127.0.0.1:5000; --port 0 picks a free port)\n"
    "      and store research data in the SQLite file FILE, or in the PostgreSQL database of --db\n"
    "      postgresql://USER@HOST:PORT/NAME (every --db below takes either). With --web-root, also serve the "
    "files of DIR\n"
    "      (the browser build) at http://HOST:PORT/. The consent forms come from DIR (default: the\n"
    "      consent folder next to the executable) and are checked before the server starts.\n"
    "  velmora-platform export --db FILE --out DIR\n"
    "      Write the analysis bundle into the new folder DIR: every research table as CSV, the tidy\n"
    "      tables participants.csv, checks.csv and stars.csv, codebook.md, codebook.json and README.txt\n"
    "      (database, time, server version, row counts).\n"
    "  velmora-platform export --db FILE --table NAME [--out FILE.csv | --out DIR]\n"
    "      Write one table as CSV (RFC 4180, header row) to FILE.csv, to DIR/TABLE.csv for an existing\n"
    "      folder DIR, or to standard output. NAME is the table's name (user_action) or the class name\n"
    "      its rows are sent under (UserAction).\n"
    "  velmora-platform codebook --out DIR\n"
    "      Write DIR/codebook.md and DIR/codebook.json: every research table and column with its type,\n"
    "      meaning, enumeration values, links and the units and zones of its times, and the export\n"
    "      bundle's tidy tables.\n"
    "  velmora-platform consents --db FILE [--out FILE.csv]\n"
    "      Write every consent record (who, which form and its digest, each box, server time) as CSV.\n"
    "  velmora-platform forms [--consent DIR]\n"
    "      Check a consent folder and print the forms players see in each language.\n"
    "  velmora-platform tables --db FILE\n"
    "      List the tables of FILE with their row counts.\n"
    "  velmora-platform user add --db FILE --email ADDRESS [--password-stdin] [--confirmed]\n"
    "      Make an e-mail account. The password is asked for on the terminal without echo, or read as\n"
    "      one line from standard input with --password-stdin; never give it on the command line.\n"
    "  velmora-platform user list --db FILE\n"
    "  velmora-platform user confirm --db FILE --email ADDRESS\n"
    "      Mark an account's e-mail address as confirmed.\n"
    "  velmora-platform user export --db FILE --email ADDRESS [--out FILE.json]\n"
    "      Everything stored about the player as JSON: account, profile, consent records, counts.\n"
    "  velmora-platform user delete --db FILE --email ADDRESS\n"
    "      Remove the account, profile and sessions; research rows stay without the account and\n"
    "      consent records stay as evidence under a tombstone id.\n"
    "  velmora-platform mail --db FILE [--mail-dir DIR]\n"
    "      List the mails the server wrote (to DIR, default NAME-mail beside NAME.db).\n"
    "  velmora-platform study-password --config FILE [--password-stdin]\n"
    "      Set the researcher password of the study dashboard (http://HOST:PORT/study) in the settings\n"
    "      file FILE, kept as a hash; asked for on the terminal, or one line from standard input.\n"
    "  velmora-platform trace --db FILE --session N --out FILE [--trace NAME]\n"
    "      Put together the input trace research session N delivered and write it to FILE (replay it\n"
    "      with velmora --replay FILE). Refused, and nothing written, unless every chunk from the first\n"
    "      to the last is stored and matches its checksum.\n"
    "  velmora-platform rescore --db FILE --content OTHER.json --out FILE.csv [--game VELMORA]\n"
    "      Replay every complete input trace of FILE under the study content OTHER.json (the game\n"
    "      headless, one run per trace, against a throwaway server of this process) and write the\n"
    "      recorded against the replayed decisions per run, recipe and check (and results row) as CSV.\n"
    "      VELMORA is the game (default: the velmora built or installed beside this program).\n"
    "  velmora-platform --help\n"
    "\n"
    "Keys and settings come from --config FILE (JSON) and VELMORA_PLATFORM_* environment variables;\n"
    "see platform_server/README.md. Without a configured key the development keys in\n"
    "velmora-platform.development.json next to the executable are used, on loopback addresses only.\n";

// Marks a mistake in the call itself. RunCli answers it with the message, the usage text and code
// 2, while another std::exception gives the message alone and code 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "--name value" or "--name=value" options; each allowed once.
std::map<std::string, std::string> ParseOptions(int argc, const char* const* argv, int first,
                                                std::initializer_list<const char*> allowed,
                                                std::initializer_list<const char*> flags = {}) {
    // Names keep their leading dashes as keys, so the commands look up "--db" and not "db". A flag
    // is stored with an empty value; its presence in the map is what counts.
    std::map<std::string, std::string> options;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // The split is at the first equals sign, so "--db=a=b" gives the name "--db" and the value
        // "a=b". An argument without leading dashes is left whole and then refused as an unknown
        // option.
        if (auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        // Flags are settled before the valued options, because a flag must not swallow the
        // argument that follows it.
        const bool isFlag = std::find_if(flags.begin(), flags.end(),
                                         [&](const char* name) { return arg == name; }) != flags.end();
        if (isFlag && hasValue) throw UsageError(arg + " takes no value");
        if (isFlag) {
            if (!options.emplace(arg, "").second) throw UsageError(arg + " is given twice");
            continue;
        }
        // The name is checked before a value is looked for, so a misspelt last option is reported
        // as unknown and not as lacking its value.
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* name) { return arg == name; }) ==
            allowed.end())
            throw UsageError("unknown option " + arg);
        if (!hasValue) {
            // Stepping i here consumes the value, so the loop does not read it again as an option.
            // A value taken this way is not split, so it may contain equals signs.
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            value = argv[++i];
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated option
        // is noticed, whichever of the two spellings was used.
        if (!options.emplace(arg, value).second) throw UsageError(arg + " is given twice");
    }
    return options;
}

// On Linux /proc/self/exe links to the running program, so the files shipped beside it are found
// whatever the working directory is. If the link cannot be read, the current directory stands in.
std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// The order of the sources matters: the settings file first, then the environment, then the
// command line, whose values overwrite what is already in config. Only after that are the keys
// chosen, the whole checked and the server started.
int Serve(const std::map<std::string, std::string>& options, std::ostream& out) {
    ServerConfig config;
    if (auto found = options.find("--config"); found != options.end()) config.ApplyFile(found->second);
    // The lookup is passed in as a function. An unset variable comes back as no value, which stays
    // distinct from a variable set to an empty text.
    config.ApplyEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
    if (auto found = options.find("--db"); found != options.end()) config.dbPath = found->second;
    if (auto found = options.find("--host"); found != options.end()) config.host = found->second;
    if (auto found = options.find("--web-root"); found != options.end()) config.webRoot = found->second;
    if (auto found = options.find("--consent"); found != options.end()) config.consentDir = found->second;
    // The folder beside the program is used only when no source named one and it really exists;
    // otherwise consentDir stays as it was.
    if (config.consentDir.empty() && std::filesystem::is_directory(ExecutableDirectory() / "consent"))
        config.consentDir = (ExecutableDirectory() / "consent").string();
    if (auto found = options.find("--port"); found != options.end()) {
        try {
            // stoi stops at the first character that is no digit, so "80x" would pass as 80.
            // Comparing the 2 characters used with the 3 given rejects it. An empty text or a
            // number too large for int throws inside stoi and ends in the same usage error.
            std::size_t used = 0;
            config.port = std::stoi(found->second, &used);
            if (used != found->second.size()) throw std::invalid_argument("port");
        } catch (const std::exception&) {
            throw UsageError("--port needs a number");
        }
    }

    // No key is compiled in: the development keys live in a file shipped next to the executable.
    // They are public, so they are refused on anything but loopback however they were given (the
    // defaults, --config, the environment).
    const auto defaults = ExecutableDirectory() / "velmora-platform.development.json";
    // The development file is read even when keys are configured, because the check below has to
    // recognise its keys however they arrived.
    std::optional<ServerConfig> development;
    if (std::filesystem::exists(defaults)) {
        development.emplace();
        development->ApplyFile(defaults);
    }
    // The defaults step in only when the general key is missing. A points key that was configured
    // is kept, and a configured general key without a points key gets no default added.
    if (config.apiKey.empty()) {
        if (!development)
            throw ConfigError("no api key configured: pass --config FILE or set VELMORA_PLATFORM_API_KEY");
        config.apiKey = development->apiKey;
        if (config.pointsApiKey.empty()) config.pointsApiKey = development->pointsApiKey;
        config.keySource = "the development defaults " + defaults.string();
        config.developmentKeys = true;
    }
    // An empty key never counts as public, so an unset points key does not tie the server to
    // loopback. Without the development file there is nothing to compare with, and no key counts
    // as public.
    const auto isPublic = [&](const std::string& key) {
        return development && !key.empty() &&
               (key == development->apiKey || key == development->pointsApiKey);
    };
    // One public key of the two is enough. This is separate from developmentKeys, which is set
    // only when the defaults were filled in above; publicKeys also covers the same keys passed
    // through the file or the environment.
    config.publicKeys = isPublic(config.apiKey) || isPublic(config.pointsApiKey);
    if (config.publicKeys && !ServerConfig::IsLoopbackHost(config.host))
        throw ConfigError("the public development keys (from " +
                          (config.keySource.empty() ? std::string("the caller") : config.keySource) +
                          ") serve loopback addresses only, and " + config.host +
                          " is not one; configure keys of your own to serve on it");
    if (config.publicKeys)
        ServerLog::Warning("using the public development keys; configure your own for a study");
    // Runs after the merging and the key defaults, so it judges the settings the server will
    // really use.
    config.Validate();
    if (!ServerConfig::IsLoopbackHost(config.host))
        ServerLog::Warning("serving on " + config.host + ", which other machines can reach");

    // Signals are taken by sigwait on this thread; every thread started from here on blocks them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // This has to come before the server is made, since a thread inherits the signal mask of the
    // thread that starts it. While blocked, SIGINT and SIGTERM do not end the process; they stay
    // pending until the sigwait below takes one.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error return, not the end

    PlatformServer server(config);
    // Binding comes before the addresses are logged, because with "--port 0" the port number is
    // not known until the system has picked one.
    server.Bind();
    ServerLog::Info(config.Describe());
    ServerLog::Info("api root " + server.ApiRootUrl() + ", research-data root " + server.ResearchRootUrl());
    if (const auto* files = server.WebFiles())
        ServerLog::Info("serving the browser build in " + files->Root().string() + " at " + server.BaseUrl() +
                        "/");
    // std::endl flushes the line, so a program that started this one through a pipe can read the
    // address at once.
    out << "velmora-platform listening on " << server.BaseUrl() << std::endl;

    // Run gets its own thread so that this one is free to wait for the signal. The thread holds a
    // reference to the local server, so it has to be joined before this function returns.
    std::thread serving([&server] { server.Run(); });
    int received = 0;
    // Blocks until SIGINT or SIGTERM arrives. Which of them it was makes no difference, but
    // sigwait needs somewhere to store the number.
    sigwait(&signals, &received);
    ServerLog::Info("stopping");
    // Stop comes before join, as join waits for Run to return. Leaving out the join would end the
    // process, because destroying a thread that is still joinable calls std::terminate.
    server.Stop();
    serving.join();
    return 0;
}

// Shared by the table export and the consent export. The caller must have checked that "--db" is
// present, because at() would otherwise throw an error that says nothing useful to the user. The
// table name must already be the stored one.
int ExportTable(const std::map<std::string, std::string>& options, const std::string& table,
                std::ostream& out) {
    const auto store = OpenPlatformStore(options.at("--db"), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    auto target = options.find("--out");
    // Without a target the rows go straight to the output stream. A write error there shows only
    // in the stream's state, so after the flush it becomes exit code 1.
    if (target == options.end()) {
        CsvWriter writer(out);
        store->ExportTable(table, writer);
        out.flush();
        return out ? 0 : 1;
    }
    // Written beside the target and renamed over it, so a failed export never leaves half a file.
    std::filesystem::path path = target->second;
    // With the table user_action and an existing folder data, the file becomes
    // data/user_action.csv. A path that is not an existing folder is taken as the file name
    // itself.
    if (std::filesystem::is_directory(path)) path /= table + ".csv";
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The enclosing block closes the file before it is renamed. trunc also clears a partial
        // file that an earlier, interrupted run may have left behind.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + partial.string());
        CsvWriter writer(file);
        // The store can fail halfway through the rows. The partial file is closed and removed, and
        // the same exception goes on to RunCli, which reports it.
        try {
            store->ExportTable(table, writer);
        } catch (...) {
            file.close();
            std::filesystem::remove(partial);
            throw;
        }
        // Buffered bytes may reach the disk only here, so a full disk can first show after the
        // flush. Testing the stream earlier could let an incomplete file replace the target.
        file.flush();
        if (!file) {
            file.close();
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
    return 0;
}

// A research table is also known by the class name its rows travel under ("UserAction").
std::string StoredTableName(const std::string& name) {
    // "UserAction" becomes "user_action". A name that is no known class is returned unchanged, so
    // stored table names pass through, and a misspelt one is left for the store to deal with.
    for (const auto& table : KnownTableDefinitions())
        if (table.className == name) return table.tableName;
    return name;
}

// "--table" decides between the two exports. With it, "--out" may be missing and the rows go to
// the output stream; without it, the bundle is written and "--out" must name its folder.
int Export(const std::map<std::string, std::string>& options, std::ostream& out, std::ostream& err) {
    if (!options.count("--db")) throw UsageError("export needs --db FILE");
    if (options.count("--table")) return ExportTable(options, StoredTableName(options.at("--table")), out);
    if (!options.count("--out")) throw UsageError("export needs --out DIR (the bundle) or --table NAME");
    const std::string& location = options.at("--db");
    const auto store =
        OpenPlatformStore(location, std::make_shared<SchemaRegistry>(), SqliteConnection::Mode::ReadOnly);
    // The lines the bundle reports go to the error stream, which leaves the normal stream to the
    // summary below.
    const ExportBundleResult result = WriteExportBundle(
        *store, options.at("--out"), {ShownStoreLocation(location), VELMORA_PLATFORM_VERSION},
        [&err](const std::string& line) { err << "velmora-platform: " << line << std::endl; });
    std::int64_t rows = 0;
    for (const auto& [file, count] : result.rowCounts) rows += count;
    out << "wrote " << result.rowCounts.size() << " files (" << rows << " rows) to " << options.at("--out")
        << '\n';
    return 0;
}

int Codebook(const std::map<std::string, std::string>& options) {
    if (!options.count("--out")) throw UsageError("codebook needs --out DIR");
    // WriteCodebook lists the tidy tables registered by the time it runs, so this call has to stay
    // ahead of it.
    DescribeTidyTablesInCodebook();
    WriteCodebook(options.at("--out"));
    return 0;
}

// The "--out" rules are those of a table export: a file, an existing folder, which then receives
// consent_records.csv, or the output stream when it is missing.
int Consents(const std::map<std::string, std::string>& options, std::ostream& out) {
    if (!options.count("--db")) throw UsageError("consents needs --db FILE");
    return ExportTable(options, "consent_records", out);
}

// Needs no database. It loads a consent folder through ConsentLibrary and prints each form with
// its digest, which lets someone check the texts before a server uses them.
int Forms(const std::map<std::string, std::string>& options, std::ostream& out) {
    const auto given = options.find("--consent");
    const std::filesystem::path folder =
        given != options.end() ? std::filesystem::path(given->second) : ExecutableDirectory() / "consent";
    const ConsentLibrary library = ConsentLibrary::Load(folder);
    out << "consent forms in " << folder.string() << "\n";
    for (const std::string& language : library.Languages()) {
        out << "\n== language " << language << " ==\n";
        for (const std::string& type : ConsentLibrary::Types()) {
            const ConsentFormText* form = library.Find(type, language);
            // A type may have no form for a language; it is then left out of that language's list.
            if (!form) continue;
            out << "\n[" << type << "] " << form->title;
            // Find may answer with a form in another language than the one asked for. The note
            // keeps the reader from taking it for a translation that exists.
            if (form->language != language) out << "  (shown in " << form->language << ")";
            if (!form->showToUser) out << "  (not shown to players)";
            out << "\ndigest " << form->digest << "\n" << form->content << "\n";
            // A star marks a box that is required. The name in brackets is the box's own
            // identifier, as opposed to the label beside it.
            for (const auto& box : form->checkboxes)
                out << "  [ ] " << (box.required ? "* " : "") << box.label << "  (" << box.name << ")\n";
        }
    }
    return 0;
}

int Tables(const std::map<std::string, std::string>& options, std::ostream& out) {
    if (!options.count("--db")) throw UsageError("tables needs --db FILE");
    const auto store = OpenPlatformStore(options.at("--db"), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    const auto tables = store->ListTables();
    // Starts at 5, the length of the heading "table", so the heading fits even when there are no
    // tables. With user_action as the longest name the column becomes 11 wide.
    std::size_t width = 5;
    for (const auto& table : tables) width = std::max(width, table.name.size());
    out << std::left << std::setw(static_cast<int>(width)) << "table"
        << "  rows\n";
    // setw holds for the next output only, so it is set again for each name and does not pad the
    // row count.
    for (const auto& table : tables)
        out << std::left << std::setw(static_cast<int>(width)) << table.name << "  " << table.rows << '\n';
    return 0;
}

// Written beside the target and renamed over it: a failed write never leaves half a file.
void WriteWhole(const std::filesystem::path& path, const std::string& text) {
    // Unlike ExportTable, which streams its rows, this takes a text that is already complete, so a
    // failure while producing it happens before the target or its partial file is touched.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + partial.string());
        file << text;
        file.flush();
        // The first test above catches a file that cannot be opened; this one catches a write that
        // failed, before the rename could put a short file in place.
        if (!file) {
            file.close();
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, path);
}

int Trace(const std::map<std::string, std::string>& options, std::ostream& out) {
    // Checked in this order, so the message names the first missing option. Everything below may
    // then use at() on the three.
    for (const char* needed : {"--db", "--session", "--out"})
        if (!options.count(needed)) throw UsageError(std::string("trace needs ") + needed);
    std::int64_t session = 0;
    try {
        std::size_t used = 0;
        // Session numbers start at 1 here: zero and negative values are refused, and so is "12x",
        // where stoll uses only 2 of the 3 characters. These cases and a number too large for the
        // type end in the same usage error.
        session = std::stoll(options.at("--session"), &used);
        if (used != options.at("--session").size() || session <= 0) throw std::invalid_argument("");
    } catch (const std::exception&) {
        throw UsageError("--session needs a research session number");
    }
    const auto store = OpenPlatformStore(options.at("--db"), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    // Left without a value when "--trace" is missing, so the assembler can tell "no name asked
    // for" from a name.
    std::optional<std::string> name;
    if (options.count("--trace")) name = options.at("--trace");
    // Assembling comes before writing. If it throws, the output file has not been touched, and an
    // older trace of that name stays as it was.
    const auto trace = TraceAssembler::Assemble(*store, session, name);
    WriteWhole(options.at("--out"), trace.text);
    out << "wrote trace " << trace.name << " of session " << session << " (" << trace.chunks << " chunks, "
        << trace.text.size() << " bytes) to " << options.at("--out") << '\n';
    return 0;
}

// Prepares what Rescorer::Run needs: content, game, a working folder, consent forms and keys. The
// file and game checks come before the temporary folder is made, so a mistake in the call leaves
// no folder behind.
int Rescore(const std::map<std::string, std::string>& options, std::ostream& out, std::ostream& err) {
    for (const char* needed : {"--db", "--content", "--out"})
        if (!options.count(needed)) throw UsageError(std::string("rescore needs ") + needed);
    Rescorer::Options rescoring;
    // Made absolute so that the path still holds for a reader with another working directory.
    rescoring.content = std::filesystem::absolute(options.at("--content"));
    if (!std::filesystem::is_regular_file(rescoring.content))
        throw UsageError("--content " + options.at("--content") + ": no such file");
    if (options.count("--game")) {
        rescoring.game = options.at("--game");
    } else {
        // The order is a preference: first the game in the sibling app folder, as in a build tree,
        // then one beside this program. The first that exists is taken.
        for (const auto& candidate :
             {ExecutableDirectory() / ".." / "app" / "velmora", ExecutableDirectory() / "velmora"})
            if (std::filesystem::exists(candidate)) {
                rescoring.game = candidate;
                break;
            }
        if (rescoring.game.empty()) throw UsageError("no velmora beside this program: give --game FILE");
    }
    // mkdtemp replaces the six X characters in place and creates the folder, so it needs the
    // writable buffer of this string. Afterwards folder holds the real name, which the messages
    // and the cleanup below use.
    std::string folder = (std::filesystem::temp_directory_path() / "velmora-rescore-XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a temporary folder");
    rescoring.workDir = folder;
    if (std::filesystem::is_directory(ExecutableDirectory() / "consent"))
        rescoring.consentDir = (ExecutableDirectory() / "consent").string();
    // Keys of this run only, shared with the replays through their environment.
    rescoring.apiKey = SecureTokens::NewSessionToken().substr(0, 24);
    // Drawn separately from the general key, so the two differ.
    rescoring.pointsApiKey = SecureTokens::NewSessionToken().substr(0, 24);
    const auto store = OpenPlatformStore(options.at("--db"), std::make_shared<SchemaRegistry>(),
                                         SqliteConnection::Mode::ReadOnly);
    // The result is gathered in memory and written once Run has returned, so a failed run leaves
    // an earlier CSV file untouched.
    std::ostringstream csv;
    bool leftOut = false;
    // The callback does two jobs: it shows the line to the user and remembers that something was
    // reported, which decides below whether the working folder is kept.
    const auto result = Rescorer::Run(*store, rescoring, csv, [&](const std::string& line) {
        leftOut = true;
        err << "velmora-platform: " << line << std::endl;
    });
    WriteWhole(options.at("--out"), csv.str());
    // After a report the replays' files are kept so the cause can be looked up; with nothing
    // reported they are removed. A report does not change the exit code, which is 0 in both cases.
    if (leftOut)
        err << "velmora-platform: the replays' files are kept in " << folder << std::endl;
    else
        std::filesystem::remove_all(folder);
    out << "re-scored " << result.replayed << " of " << result.traces << " traces; " << result.differing
        << " decisions differ; wrote " << options.at("--out") << '\n';
    return 0;
}

}  // namespace

// The one way in from main, and the place where exceptions become exit codes. The command
// functions write only to the streams passed in here, so a caller can capture their output.
int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) {
        err << kUsage;
        return 2;
    }
    const std::string command = argv[1];
    // Parsing the options happens inside this block too, so a bad option and a failing command
    // reach the same handlers at the end.
    try {
        if (command == "--help" || command == "-h" || command == "help") {
            out << kUsage;
            return 0;
        }
        // Options start at index 2, after the program name and the command. Each command passes
        // its own list, so an option valid for one is refused by another.
        if (command == "serve")
            return Serve(ParseOptions(argc, argv, 2,
                                      {"--db", "--host", "--port", "--config", "--web-root", "--consent"}),
                         out);
        if (command == "export")
            return Export(ParseOptions(argc, argv, 2, {"--db", "--table", "--out"}), out, err);
        if (command == "codebook") return Codebook(ParseOptions(argc, argv, 2, {"--out"}));
        if (command == "consents") return Consents(ParseOptions(argc, argv, 2, {"--db", "--out"}), out);
        if (command == "forms") return Forms(ParseOptions(argc, argv, 2, {"--consent"}), out);
        if (command == "tables") return Tables(ParseOptions(argc, argv, 2, {"--db"}), out);
        if (command == "rescore")
            return Rescore(ParseOptions(argc, argv, 2, {"--db", "--content", "--out", "--game"}), out, err);
        if (command == "trace")
            return Trace(ParseOptions(argc, argv, 2, {"--db", "--session", "--out", "--trace"}), out);
        if (command == "mail")
            return AccountCommands::Mail(ParseOptions(argc, argv, 2, {"--db", "--mail-dir"}), out);
        if (command == "study-password") {
            // The account commands report bad input as std::invalid_argument, which is turned into
            // a usage error here so that it also gets the usage text. A UsageError from
            // ParseOptions passes this handler untouched, because it derives from
            // std::runtime_error.
            try {
                return AccountCommands::StudyPassword(
                    ParseOptions(argc, argv, 2, {"--config"}, {"--password-stdin"}), std::cin, out);
            } catch (const std::invalid_argument& e) {
                throw UsageError(e.what());
            }
        }
        if (command == "user") {
            // With "user" alone the verb is empty, matches nothing and ends in the error below.
            // The verb takes up index 2, so the options of these commands start at 3.
            const std::string verb = argc > 2 ? argv[2] : "";
            try {
                if (verb == "add")
                    return AccountCommands::Add(
                        ParseOptions(argc, argv, 3, {"--db", "--email"}, {"--password-stdin", "--confirmed"}),
                        std::cin, out);
                if (verb == "list") return AccountCommands::List(ParseOptions(argc, argv, 3, {"--db"}), out);
                if (verb == "confirm")
                    return AccountCommands::Confirm(ParseOptions(argc, argv, 3, {"--db", "--email"}), out);
                if (verb == "export")
                    return AccountCommands::Export(ParseOptions(argc, argv, 3, {"--db", "--email", "--out"}),
                                                   out);
                if (verb == "delete")
                    return AccountCommands::Delete(ParseOptions(argc, argv, 3, {"--db", "--email"}), out);
            } catch (const std::invalid_argument& e) {
                throw UsageError(e.what());
            }
            // Reached only for a missing or unknown verb, since each branch above returns or
            // throws.
            throw UsageError("user needs add, list, confirm, export or delete");
        }
        throw UsageError("unknown command " + command);
    } catch (const UsageError& e) {
        // This handler must stand before the one for std::exception. UsageError is also a
        // std::exception, and the first handler that fits is taken.
        err << "velmora-platform: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "velmora-platform: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace platform_server
