// velmora-cli: the call database commands without a window, for scripts and benchmarks.
#include <QLocale>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/locale_formats.h"
#include "cli/cli_prompts.h"
#include "commands/call_database.h"
#include "commands/command_runner.h"
#include "commands/null_view.h"
#include "commands/startup.h"

namespace {

constexpr const char* kUsage =
    "usage: velmora-cli [--help] [--version]\n"
    "       velmora-cli create --table T.dbf --template A.atc --log L [--append]\n"
    "       velmora-cli count --table T.dbf\n"
    "\n"
    "create   imports the log L through the template A into a new call table T and writes\n"
    "         its companion file T.prm; with --append an existing T keeps its rows.\n"
    "count    prints the number of rows of the call table T.\n";

// --name value pairs and bare --flags after the command word.
std::map<std::string, std::string> options(int argc, char** argv) {
    std::map<std::string, std::string> opts;
    for (int i = 2; i < argc; ++i) {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0) {
            opts["?"] = name;
            continue;
        }
        const bool hasValue = i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0;
        opts[name.substr(2)] = hasValue ? argv[++i] : "";
    }
    return opts;
}

int usageError(const char* what) {
    std::fprintf(stderr, "velmora-cli: %s\n\n%s", what, kUsage);
    return 2;
}

int create(const std::map<std::string, std::string>& opts, velmora::AppState& state) {
    for (const char* required : {"table", "template", "log"})
        if (!opts.count(required)) return usageError("create needs --table, --template and --log");
    velmora::CliPrompts prompts({opts.at("table"), opts.at("template"), opts.at("log")},
                                opts.count("append") ? velmora::Answer::No : velmora::Answer::Yes);
    velmora::NullView view;
    auto outcome = velmora::CreateOutcome::Stopped;
    velmora::runCommand(prompts, [&] { outcome = velmora::createDatabase(state, prompts, view); });
    state.callTable.close();
    if (outcome != velmora::CreateOutcome::Complete || prompts.complained()) return 1;
    std::printf("%lld Звонков\n", view.callCount());
    return 0;
}

int count(const std::map<std::string, std::string>& opts, velmora::AppState& state) {
    if (!opts.count("table")) return usageError("count needs --table");
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    const bool ok = velmora::runCommand(prompts, [&] {
        state.callTable.openForReading(opts.at("table"));
        std::printf("%lld\n", static_cast<long long>(state.callTable.rowCount()));
        state.callTable.close();
    });
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--version") {
        std::printf("velmora-cli %s\n", VELMORA_VERSION);
        return 0;
    }
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    velmora::AppState state;
    velmora::applySystemFormats(state, velmora::formatsOf(QLocale::system()));
    const auto opts = options(argc, argv);
    if (opts.count("?")) return usageError("unexpected argument");
    if (command == "create") return create(opts, state);
    if (command == "count") return count(opts, state);
    return usageError(command.empty() ? "no command given" : "unknown command");
}
