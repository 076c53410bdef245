// velmora-cli: the call database commands without a window, for scripts and benchmarks.
#include <QGuiApplication>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/locale_formats.h"
#include "app/pdf_report_windows.h"
#include "app/qt_settings_store.h"
#include "cli/cli_prompts.h"
#include "commands/call_database.h"
#include "commands/command_runner.h"
#include "commands/database_update.h"
#include "commands/filter_files.h"
#include "commands/null_view.h"
#include "commands/output_commands.h"
#include "commands/reference_data_commands.h"
#include "commands/startup.h"
#include "commands/substitution_tables.h"
#include "commands/summary_commands.h"
#include "commands/tariff_commands.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {

// Printed for --help and after every usage error; the commands and options it names must match the
// table in run().
constexpr const char* kUsage =
    "usage: velmora-cli [--help] [--version]\n"
    "       velmora-cli create --table T.dbf --template A.atc --log L [--append]\n"
    "       velmora-cli update --table T.dbf\n"
    "       velmora-cli update-from --table T.dbf --log L\n"
    "       velmora-cli count --table T.dbf [--filter F.ftr]\n"
    "       velmora-cli import-codes --file F.txt\n"
    "       velmora-cli set-zones --file F.txt\n"
    "       velmora-cli write-table --file F.txt --table T.dbf [--append]\n"
    "       velmora-cli tariff --table T.dbf [--filter F.ftr] [--local-cost X]\n"
    "       velmora-cli set-prefixes --list \"8;810;\"\n"
    "       velmora-cli report --table T.dbf [--filter F.ftr] --pdf OUT.pdf\n"
    "       velmora-cli export-csv --table T.dbf [--filter F.ftr] --out OUT.csv\n"
    "       velmora-cli summary --table T.dbf [--filter F.ftr] --by COLUMN [--csv OUT.csv]\n"
    "\n"
    "create        imports the log L through the template A into a new call table T and\n"
    "              writes its companion file T.prm; with --append an existing T keeps its\n"
    "              rows.\n"
    "update        reads the calls its log gained since the last import or update into the\n"
    "              call table T, as \"Обновить...\" does; exit 0 also when the log has not\n"
    "              grown.\n"
    "update-from   reads the whole log L into the call table T, as \"Обновить из...\" does;\n"
    "              T.prm is not changed.\n"
    "count         prints the number of rows of the call table T; with --filter, the number\n"
    "              of calls the saved filter F shows, loaded as \"Загрузить параметры\n"
    "              фильтрации...\" loads it.\n"
    "import-codes  replaces the installation's phone code table Tel_Codes/Codes.dbf by the\n"
    "              lines \"code;city;zone\" of the cp1251 text F.\n"
    "set-zones     replaces the installation's zone table Tel_Codes/Indexes.dbf by the lines\n"
    "              \"zone=coefficient\" of the cp1251 text F.\n"
    "write-table   writes the lines \"key=value\" of the cp1251 text F as the substitution\n"
    "              table T; with --append an existing T keeps its rows.\n"
    "tariff        prices the calls of T (\"Провести тарификацию...\") from the\n"
    "              installation's prefixes, phone codes and zones; the local call cost is\n"
    "              X, read with the decimal separator of the locale (a comma under the C\n"
    "              locale, as in Russian), or 0.\n"
    "set-prefixes  makes the prefixes of the list, each ended by \";\", the installation's\n"
    "              prefix list Tel_Codes/Country_Codes.txt.\n"
    "report        writes the report of the calls of T (\"Сгенерировать отчет...\") as the\n"
    "              PDF file OUT and prints its count and total.\n"
    "export-csv    writes the calls of T to the CSV file OUT (\"Импорт в CSV...\").\n"
    "summary       prints the calls of T grouped by COLUMN (In_Num, Ext_Line, Phone_Num,\n"
    "              Place, Dir or Bill_Code) as \"Сводка...\" shows them: per group its text,\n"
    "              calls, total duration, total cost and share, most calls first, the\n"
    "              totals last; with --csv also writes them to the CSV file OUT.\n"
    "\n"
    "With --filter, tariff, report, export-csv and summary work on the calls the saved filter F "
    "shows,\n"
    "as count does. import-codes, set-zones, tariff and set-prefixes work on the installation\n"
    "folder of the settings (~/.config/Obrin/Velmora.conf), as the program does.\n";

using Options = std::map<std::string, std::string>;

// The options that name files; the others are texts.
const std::set<std::string> kPathOptions = {"table", "template", "log", "filter",
                                            "file",  "pdf",      "out", "csv"};

// Exit code 2 marks a usage error, as distinct from the 1 that a failed command returns.
int usageError(const std::string& what) {
    std::fprintf(stderr, "velmora-cli: %s\n\n%s", what.c_str(), kUsage);
    return 2;
}

// The options after the command word: "--name value" for the names in `valued`, a bare
// "--name" for those in `flags`. Anything else, or a name given twice, is a usage error,
// returned in `error`.
Options parseOptions(int argc, char** argv, const std::set<std::string>& valued,
                     const std::set<std::string>& flags, std::string& error) {
    Options opts;
    // Starts after the command word at argv[1]; the loop stops at the first error, so only the
    // first problem is reported.
    for (int i = 2; i < argc && error.empty(); ++i) {
        const std::string word = argv[i];
        // A word without a leading "--" gives an empty name, which no command's sets hold, so it
        // is reported as unexpected.
        const std::string name = word.rfind("--", 0) == 0 ? word.substr(2) : "";
        if (!valued.count(name) && !flags.count(name)) {
            error = "unexpected argument " + word;
        } else if (opts.count(name)) {
            error = word + " given twice";
        } else if (flags.count(name)) {
            opts[name] = "";
        } else if (i + 1 < argc) {
            opts[name] = argv[++i];
        } else {
            error = word + " needs a value";
        }
    }
    return opts;
}

int create(const Options& opts, velmora::AppState& state) {
    for (const char* required : {"table", "template", "log"})
        if (!opts.count(required)) return usageError("create needs --table, --template and --log");
    // The queue answers the file choices as table, template, log in that order; Yes lets an
    // existing table be replaced, while --append answers No so it keeps its rows.
    velmora::CliPrompts prompts({opts.at("table"), opts.at("template"), opts.at("log")},
                                opts.count("append") ? velmora::Answer::No : velmora::Answer::Yes);
    velmora::NullView view;
    auto outcome = velmora::CreateOutcome::Stopped;
    velmora::runCommand(prompts, [&] { outcome = velmora::createDatabase(state, prompts, view); });
    // Closed in its own runCommand, whether or not creation finished.
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    // Any printed message counts as failure, even when creation reports Complete.
    if (outcome != velmora::CreateOutcome::Complete || prompts.complained()) return 1;
    std::printf("%lld Звонков\n", view.callCount());
    return 0;
}

// "Обновить..." and "Обновить из...": the table is opened as "Открыть..." opens it, then the
// command runs; `files` answers the file choices in the order they come.
int update(const std::deque<std::string>& files, velmora::AppState& state,
           velmora::UpdateOutcome (*command)(velmora::AppState&, velmora::Prompts&,
                                             velmora::MainView&)) {
    velmora::CliPrompts prompts(files, velmora::Answer::No);
    velmora::NullView view;
    auto outcome = velmora::UpdateOutcome::Stopped;
    // The command runs only when the table opened; a refused open leaves outcome Stopped, which
    // exits 1.
    const bool ran = velmora::runCommand(prompts, [&] {
        if (velmora::openDatabase(state, prompts, view)) outcome = command(state, prompts, view);
    });
    const bool closed = velmora::runCommand(prompts, [&] { state.callTable.close(); });
    if (!ran || !closed) return 1;
    // NothingNew means the log has not grown since the last import or update; it succeeds without
    // printing a count.
    if (outcome == velmora::UpdateOutcome::NothingNew) return 0;
    if (outcome != velmora::UpdateOutcome::Updated) return 1;
    std::printf("%lld Звонков\n", view.callCount());
    return 0;
}

int updateOwnLog(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table")) return usageError("update needs --table");
    // Only --table is queued; the log read is the one the table's last import or update used.
    return update({opts.at("table")}, state, velmora::updateDatabase);
}

int updateFrom(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table") || !opts.count("log"))
        return usageError("update-from needs --table and --log");
    // The table answers the open's file choice first, and the log answers the command's own choice
    // second.
    return update({opts.at("table"), opts.at("log")}, state, velmora::updateDatabaseFrom);
}

int count(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table")) return usageError("count needs --table");
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    velmora::NullView view;
    bool counted = false;
    velmora::runCommand(prompts, [&] {
        state.callTable.openForReading(opts.at("table"));
        // A filter that cannot be applied returns before printing, so counted stays false and the
        // run exits 1.
        if (opts.count("filter") &&
            !velmora::applySavedFilter(state, view, prompts, opts.at("filter"))) {
            return;
        }
        // The count is taken after the filter, so it counts the calls the filter shows.
        std::printf("%lld\n", static_cast<long long>(state.callTable.rowCount()));
        counted = true;
    });
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    // Fails when any message was printed, even after the number was shown.
    return counted && !prompts.complained() ? 0 : 1;
}

// Start-up as the program runs it, for the commands that work on the installation's reference
// data. Its messages are printed; only a missing installation stops the command.
bool startInstallation(velmora::AppState& state) {
    // These prompts are separate from the command's, so start-up messages are printed but never
    // fail the command; only NotInstalled does.
    velmora::CliPrompts startupPrompts({}, velmora::Answer::No);
    return velmora::runStartup(state, velmora::QtSettingsStore(), state.formats, startupPrompts) !=
           velmora::StartupOutcome::NotInstalled;
}

int importCodes(const Options& opts, velmora::AppState& state) {
    if (!opts.count("file")) return usageError("import-codes needs --file");
    if (!startInstallation(state)) return 1;
    // The text file is queued as the one file choice the import asks for.
    velmora::CliPrompts prompts({opts.at("file")}, velmora::Answer::No);
    std::optional<velmora::PhoneCodeImport> done;
    velmora::runCommand(prompts, [&] { done = velmora::importPhoneCodeTable(state, prompts); });
    // Shutdown runs whether or not the import succeeded, before the result is checked.
    velmora::shutdown(state);
    if (!done || prompts.complained()) return 1;
    std::printf("%zu codes imported, %zu duplicate codes dropped, %zu lines skipped\n", done->rows,
                done->duplicates, done->skipped);
    return 0;
}

int setZones(const Options& opts, velmora::AppState& state) {
    if (!opts.count("file")) return usageError("set-zones needs --file");
    if (!startInstallation(state)) return 1;
    // No file is queued: the text's path is passed straight to setZonesFromText.
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    bool done = false;
    velmora::runCommand(prompts,
                        [&] { done = velmora::setZonesFromText(state, opts.at("file"), prompts); });
    const std::size_t zones = state.reference.zonePairs().size();
    velmora::shutdown(state);
    if (!done || prompts.complained()) return 1;
    std::printf("%zu zones\n", zones);
    return 0;
}

// Needs no start-up: the substitution table is written where --table names it. The queued table
// answers the save choice, and --append answers No so an existing table keeps its rows.
int writeTable(const Options& opts, velmora::AppState&) {
    if (!opts.count("file") || !opts.count("table"))
        return usageError("write-table needs --file and --table");
    velmora::CliPrompts prompts({opts.at("table")},
                                opts.count("append") ? velmora::Answer::No : velmora::Answer::Yes);
    bool done = false;
    velmora::runCommand(
        prompts, [&] { done = velmora::writeSubstitutionTableFromText(opts.at("file"), prompts); });
    return done && !prompts.complained() ? 0 : 1;
}

// Opens the call table of --table read-only, as "Открыть..." leaves it, showing the calls
// of the saved filter of --filter when there is one.
bool openCalls(const Options& opts, velmora::AppState& state, velmora::MainView& view,
               velmora::Prompts& prompts) {
    bool opened = false;
    velmora::runCommand(prompts, [&] {
        state.callTable.openForReading(opts.at("table"));
        // Without --filter, opening alone counts as success; with it, the saved filter must also
        // apply. If the open fails inside runCommand, opened stays false.
        opened = !opts.count("filter") ||
                 velmora::applySavedFilter(state, view, prompts, opts.at("filter"));
    });
    return opened;
}

int tariff(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table")) return usageError("tariff needs --table");
    if (!startInstallation(state)) return 1;
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    // The local cost is set after start-up and before the table opens; a text that is not a number
    // becomes a usage error, after the installation is shut down.
    if (opts.count("local-cost") &&
        !velmora::setLocalCallCost(state, opts.at("local-cost"), prompts)) {
        velmora::shutdown(state);
        return usageError("--local-cost " + opts.at("local-cost") + " is not a number");
    }
    velmora::NullView view;
    std::optional<velmora::PricingResult> result;
    // Pricing runs only on an opened table; otherwise result stays empty and the run exits 1 after
    // closing and shutdown.
    if (openCalls(opts, state, view, prompts)) {
        velmora::runCommand(prompts, [&] { result = velmora::priceCalls(state, prompts, view); });
    }
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    velmora::shutdown(state);
    if (!result) return 1;
    std::printf("%zu calls priced of %zu, %zu rows rewritten\n", result->priced, result->rows,
                result->rewritten);
    return 0;
}

int setPrefixes(const Options& opts, velmora::AppState& state) {
    if (!opts.count("list")) return usageError("set-prefixes needs --list");
    if (!startInstallation(state)) return 1;
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    bool saved = false;
    velmora::runCommand(prompts, [&] {
        // The list arrives from the shell as UTF-8 and is converted to cp1251 before it is stored.
        saved = velmora::setPrefixList(state, velmora::utf8ToCp1251(opts.at("list")), prompts);
    });
    const std::size_t count = state.reference.prefixes().size();
    velmora::shutdown(state);
    if (!saved) return 1;
    std::printf("%zu prefixes\n", count);
    return 0;
}

int report(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table") || !opts.count("pdf")) {
        return usageError("report needs --table and --pdf");
    }
    velmora::CliPrompts prompts({}, velmora::Answer::No);
    velmora::NullView view;
    // The table is opened before any Qt application exists; only painting the PDF needs one.
    if (!openCalls(opts, state, view, prompts)) return 1;
    // Painting needs Qt's fonts, not a screen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps references to argc and argv, so they are locals that outlive it, with
    // a writable name and a null-ended argv.
    int argc = 1;
    char name[] = "velmora-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    velmora::PdfReportWindows windows(opts.at("pdf"));
    const bool done = velmora::runCommand(prompts, [&] {
        velmora::previewReport(state, windows, velmora::today(), velmora::timeNow());
    });
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    if (!done) return 1;
    // The count and total texts and the page count come from the windows object that wrote the
    // PDF.
    std::printf("%s\n%s\n%zu pages\n", windows.labels().count.c_str(),
                windows.labels().total.c_str(), windows.pages());
    return 0;
}

int exportCsv(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table") || !opts.count("out")) {
        return usageError("export-csv needs --table and --out");
    }
    // The output path answers the export's file choice, and any Yes/No question the export asks
    // gets Yes.
    velmora::CliPrompts prompts({opts.at("out")}, velmora::Answer::Yes);
    velmora::NullView view;
    if (!openCalls(opts, state, view, prompts)) return 1;
    // Read after the filter and before the export, so the number printed is the rows the filter
    // leaves.
    const long long rows = state.callTable.rowCount();
    bool written = false;
    velmora::runCommand(prompts, [&] { written = velmora::exportCallsToCsv(state, prompts); });
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    if (!written) return 1;
    std::printf("%lld calls\n", rows);
    return 0;
}

int summary(const Options& opts, velmora::AppState& state) {
    if (!opts.count("table") || !opts.count("by")) {
        return usageError("summary needs --table and --by");
    }
    // The column name is checked before the table opens, so a bad --by is a usage error with exit
    // 2.
    const std::optional<velmora::OutputColumn> column = velmora::summaryColumnNamed(opts.at("by"));
    if (!column) return usageError("--by " + opts.at("by") + " is not a column to group by");
    // A file is queued only with --csv; otherwise the queue stays empty.
    velmora::CliPrompts prompts(
        opts.count("csv") ? std::deque<std::string>{opts.at("csv")} : std::deque<std::string>{},
        velmora::Answer::Yes);
    velmora::NullView view;
    if (!openCalls(opts, state, view, prompts)) return 1;
    bool done = false;
    velmora::runCommand(prompts, [&] {
        const velmora::CallSummary summary = velmora::summarizeVisibleCalls(state, *column);
        // sortedGroups gets an empty options value; each line is formatted with the locale's
        // decimal separator and the state's time separator.
        const std::vector<velmora::SummaryLine> lines =
            velmora::summaryLines(summary, velmora::sortedGroups(summary, {}),
                                  {state.formats.decimalSeparator, state.timeSeparator});
        // A failed CSV write returns before anything is printed, so done stays false.
        if (opts.count("csv") && !velmora::exportSummaryToCsv(state, prompts, lines)) return;
        for (const velmora::SummaryLine& line : lines) {
            // Group texts are kept in cp1251 and converted to UTF-8 only for the terminal; the
            // other columns are printed as already formatted.
            std::printf("%s;%s;%s;%s;%s\n", velmora::cp1251ToUtf8(line.text).c_str(),
                        line.calls.c_str(), line.duration.c_str(), line.cost.c_str(),
                        line.share.c_str());
        }
        done = true;
    });
    velmora::runCommand(prompts, [&] { state.callTable.close(); });
    return done && !prompts.complained() ? 0 : 1;
}

int run(int argc, char** argv) {
    // The program name alone gives an empty command, which is reported as no command given.
    const std::string command = argc > 1 ? argv[1] : "";
    // --version and --help count only as the first word; after a command they are unexpected
    // arguments.
    if (command == "--version") {
        std::printf("velmora-cli %s\n", VELMORA_VERSION);
        return 0;
    }
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Each command lists its valued options and its bare flags, and parseOptions rejects anything
    // else for that command.
    struct Command {
        const char* name;
        std::set<std::string> valued;
        std::set<std::string> flags;
        int (*run)(const Options&, velmora::AppState&);
    };
    const Command commands[] = {
        {"create", {"table", "template", "log"}, {"append"}, create},
        {"update", {"table"}, {}, updateOwnLog},
        {"update-from", {"table", "log"}, {}, updateFrom},
        {"count", {"table", "filter"}, {}, count},
        {"import-codes", {"file"}, {}, importCodes},
        {"set-zones", {"file"}, {}, setZones},
        {"write-table", {"file", "table"}, {"append"}, writeTable},
        {"tariff", {"table", "filter", "local-cost"}, {}, tariff},
        {"set-prefixes", {"list"}, {}, setPrefixes},
        {"report", {"table", "filter", "pdf"}, {}, report},
        {"export-csv", {"table", "filter", "out"}, {}, exportCsv},
        {"summary", {"table", "filter", "by", "csv"}, {}, summary},
    };
    for (const Command& c : commands) {
        if (command != c.name) continue;
        std::string error;
        Options opts = parseOptions(argc, argv, c.valued, c.flags, error);
        if (!error.empty()) return usageError(error);
        // Files are named as the shell's current folder sees them; start-up moves to the
        // installation folder.
        for (auto& [name, value] : opts) {
            // Only path options are made absolute, and an empty value is left as it is; --list,
            // --by and --local-cost stay texts.
            if (kPathOptions.count(name) && !value.empty())
                value = std::filesystem::absolute(value).string();
        }
        // Each command gets a fresh state whose formats come from the system locale; under the C
        // locale they stay the Russian defaults.
        velmora::AppState state;
        velmora::applySystemFormats(state, velmora::formatsOf(QLocale::system()));
        return c.run(opts, state);
    }
    return usageError(command.empty() ? "no command given" : "unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    velmora::ignoreFileSizeSignal();
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-cli: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "velmora-cli: неизвестная ошибка\n");
    }
    return 1;
}
