/*
 * Writes, parses and settles the one-line journal that guards a command adding rows to a table.
 * journalText and readJournal are inverses of each other. beginJournal writes the text atomically
 * before the run, and endJournal removes it afterwards. settleJournal runs when a journal is found
 * beside a table: it reads the journal, compares an update's recorded log state with the current
 * companion file, and cuts the table back to the recorded row count unless that file has changed.
 */
#include "import/update_journal.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "dbase/table.h"
#include "import/companion_file.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/numbers.h"
#include "platform/text_file.h"

namespace velmora {
namespace {

constexpr std::string_view kUpdate = "update";
constexpr std::string_view kUpdateFrom = "update-from";

class DamagedJournal : public Error {
public:
    DamagedJournal() : Error("журнал обновления поврежден") {}
};

// A decimal number within [min, max]: an optional minus sign, then digits only.
std::int64_t number(std::string_view text, std::int64_t min, std::int64_t max) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) throw DamagedJournal();
    // Counted as a negative number, which reaches one further than a positive one.
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw DamagedJournal();
        const int digit = c - '0';
        // This check makes sure that value * 10 - digit cannot go below the lowest int64. The
        // lowest value itself is accepted only with a minus sign; its positive form is refused
        // below. For "12", value goes 0, -1, -12 and is then negated to 12.
        if (value < (kLowest + digit) / 10) throw DamagedJournal();
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == kLowest) throw DamagedJournal();
        value = -value;
    }
    if (value < min || value > max) throw DamagedJournal();
    return value;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(' ', start);
        // Splits at every single space, so the result always has at least one word. Two spaces in
        // a row give an empty word, which number() then rejects.
        out.push_back(line.substr(start, end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

}  // namespace

std::string journalText(const UpdateJournal& j) {
    // An update with 10 rows before, halves 5 and -3 and offset 1200 gives "update 10 5 -3
    // 1200\n". An update-from with 10 rows gives "update-from 10\n".
    std::string text(j.kind == JournalKind::Update ? kUpdate : kUpdateFrom);
    text += ' ';
    text += intToText(j.recordsBefore);
    if (j.kind == JournalKind::Update) {
        for (long long value :
             {static_cast<long long>(j.creationTime.low),
              static_cast<long long>(j.creationTime.high), static_cast<long long>(j.nextOffset)}) {
            text += ' ';
            text += intToText(value);
        }
    }
    text += '\n';
    return text;
}

UpdateJournal readJournal(std::string_view text) {
    if (text.empty() || text.back() != '\n') throw DamagedJournal();
    text.remove_suffix(1);
    if (text.find('\n') != std::string_view::npos) throw DamagedJournal();
    const std::vector<std::string_view> w = words(text);
    UpdateJournal j;
    // w[0] always exists because words() returns at least one element. The word count decides the
    // kind as much as the first word does.
    if (w[0] == kUpdate && w.size() == 5) {
        j.kind = JournalKind::Update;
        constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        j.creationTime.low = static_cast<std::int32_t>(number(w[2], kMin, kMax));
        j.creationTime.high = static_cast<std::int32_t>(number(w[3], kMin, kMax));
        j.nextOffset = number(w[4], 0, std::numeric_limits<std::int64_t>::max());
    } else if (w[0] == kUpdateFrom && w.size() == 2) {
        j.kind = JournalKind::UpdateFrom;
    } else {
        throw DamagedJournal();
    }
    j.recordsBefore =
        static_cast<std::uint32_t>(number(w[1], 0, std::numeric_limits<std::uint32_t>::max()));
    return j;
}

std::string journalPath(const std::string& tablePath) {
    return std::filesystem::path(tablePath).replace_extension(".jrn").string();
}

void beginJournal(const std::string& tablePath, const UpdateJournal& journal) {
    writeFileAtomically(journalPath(tablePath), journalText(journal));
}

void endJournal(const std::string& tablePath) {
    const std::string path = journalPath(tablePath);
    std::error_code ignored;  // the half-written journal of a run killed while writing it
    std::filesystem::remove(path + ".tmp", ignored);
    if (!removeFile(path)) {
        throw Error("Не удалось удалить файл " + path + ": " + systemErrorText(errno));
    }
}

JournalSettled settleJournal(Table& table) {
    const std::string path = journalPath(table.path());
    std::error_code ec;
    // symlink_status counts a link at the journal path as present even when its target is gone.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        return JournalSettled::None;
    }
    UpdateJournal journal;
    try {
        const std::optional<std::string> text = readWholeFile(path);
        if (!text) throw Error("файл не читается");
        journal = readJournal(*text);
    } catch (const Error& e) {
        throw Error("Не удалось завершить прерванное обновление таблицы " + table.path() + ": " +
                    path + " — " + e.what() +
                    ". Таблица не изменена; удалите этот файл, чтобы продолжить работу с ней");
    }
    bool claimed = false;
    if (journal.kind == JournalKind::Update) {
        // The companion file is replaced whole or not at all: the old log state in it means
        // the update's rows were never claimed.
        try {
            const std::optional<std::string> prm = readWholeFile(companionPath(table.path()));
            // A missing companion file leaves claimed false, so the run's rows are undone.
            if (prm) {
                const CompanionFile now = readCompanion(*prm);
                claimed = now.creationTime != journal.creationTime ||
                          now.nextOffset != journal.nextOffset;
            }
        } catch (const Error&) {
            // A companion file that cannot be read claims nothing.
        }
    }
    // The cut comes before the journal is removed. A run killed between the two finds the journal
    // again and repeats the same cut to recordsBefore.
    if (!claimed) table.truncate(journal.recordsBefore);
    endJournal(table.path());
    return claimed ? JournalSettled::Kept : JournalSettled::Undone;
}

}  // namespace velmora
