/*
 * Parses the program's command line after Qt has taken its options. Options come from a fixed
 * table and each may appear once; the one other word becomes the table to open, and "--" makes
 * every later word a table name.
 */
#include "app/program_arguments.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace velmora {

const char* const kProgramUsage =
    "usage: velmora [--help] [--version] [TABLE]\n"
    "\n"
    "Starts Velmora; with TABLE, opens that call table as \"Открыть...\" would.\n";

namespace {

using Action = ProgramArguments::Action;

constexpr std::pair<std::string_view, Action> kOptions[] = {
    {"--help", Action::Help}, {"-h", Action::Help}, {"--version", Action::Version}};

}  // namespace

ProgramArguments readProgramArguments(const std::vector<std::string>& arguments) {
    ProgramArguments result;
    // Turns the result into a usage error carrying the message; it is returned at once, so no
    // later word is read.
    const auto fail = [&](std::string error) {
        result.action = Action::UsageError;
        result.error = std::move(error);
        return result;
    };
    bool optionsEnded = false;
    std::set<Action> seen;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A lone "-" is not an option, so it is read as a table name.
        const bool option = !optionsEnded && word.size() > 1 && word[0] == '-';
        if (option && word == "--") {
            optionsEnded = true;
        } else if (option) {
            const auto known = std::find_if(std::begin(kOptions), std::end(kOptions),
                                            [&](const auto& o) { return o.first == word; });
            if (known == std::end(kOptions)) return fail("unknown option " + word);
            // "-h" and "--help" map to the same action, so giving both counts as given twice.
            if (!seen.insert(known->second).second) return fail(word + " given twice");
            result.action = known->second;
        } else if (result.table) {
            return fail("more than one table given: " + *result.table + ", " + word);
        } else if (word.empty()) {
            return fail("an empty table name");
        } else {
            result.table = word;
        }
    }
    return result;
}

}  // namespace velmora
