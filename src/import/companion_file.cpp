/*
 * Writes and parses the companion text: a length-prefixed template copy, then the log path in
 * cp1251, the two halves of the creation time and the next offset. Each part is ended by a line
 * feed, except the template size and the offset, which end with a blank. Parsing moves one
 * position forward with takeUntil, so the parts must appear in exactly the order companionText
 * writes them.
 */
#include "import/companion_file.h"

#include <filesystem>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"

namespace velmora {
namespace {

constexpr const char* kDamaged = "Файл параметров базы данных поврежден";

// Returns the text up to `stop` from `pos` and moves past it; Error when `stop` is missing.
std::string_view takeUntil(std::string_view text, std::size_t& pos, char stop) {
    const std::size_t end = text.find(stop, pos);
    if (end == std::string_view::npos) throw Error(kDamaged);
    const std::string_view part = text.substr(pos, end - pos);
    pos = end + 1;
    return part;
}

// A whole decimal number of any size (offsets of logs over 2 GB); ConversionError otherwise.
std::int64_t toInt64(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) ++i;
    // At most 18 digits keep value * 10 below the int64 limit of about 9.2e18. Longer text, empty
    // text or a lone sign is passed to toInt, which reports it.
    if (i == text.size() || text.size() - i > 18) toInt(text);  // reports the bad text
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') toInt(text);
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::string makeTemplateBlock(std::string_view templateBytes) {
    std::string block = intToText(static_cast<long long>(templateBytes.size()));
    block += ' ';
    block += templateBytes;
    return block;
}

bool companionCanHold(std::string_view logPath) {
    return logPath.find('\n') == std::string_view::npos && utf8ToCp1251Exactly(logPath).has_value();
}

std::string companionText(const CompanionFile& c) {
    if (!companionCanHold(c.logPath))
        throw Error("Путь к лог-файлу " + c.logPath + " нельзя сохранить в файле параметров");
    std::string text = c.templateBlock;
    text += utf8ToCp1251(c.logPath);
    text += '\n';
    text += intToText(c.creationTime.low);
    text += '\n';
    text += intToText(c.creationTime.high);
    text += '\n';
    text += intToText(c.nextOffset);
    text += ' ';
    return text;
}

std::string_view companionTemplate(std::string_view text) {
    std::size_t pos = 0;
    const std::int32_t size = toInt(takeUntil(text, pos, ' '));
    // Comparing with text.size() - pos instead of pos + size cannot overflow. For example, in "5
    // abc" pos is 2 and three bytes are left, so a size of 5 is damaged.
    if (size < 0 || static_cast<std::size_t>(size) > text.size() - pos) throw Error(kDamaged);
    return text.substr(pos, static_cast<std::size_t>(size));
}

CompanionFile readCompanion(std::string_view text) {
    const std::string_view tpl = companionTemplate(text);
    // pos lands just past the template copy, so templateBlock keeps the size, the blank and the
    // copy exactly as read.
    std::size_t pos = static_cast<std::size_t>(tpl.data() - text.data()) + tpl.size();
    CompanionFile c;
    c.templateBlock = std::string(text.substr(0, pos));
    c.logPath = cp1251ToUtf8(takeUntil(text, pos, '\n'));
    c.creationTime.low = toInt(takeUntil(text, pos, '\n'));
    c.creationTime.high = toInt(takeUntil(text, pos, '\n'));
    c.nextOffset = toInt64(takeUntil(text, pos, ' '));
    if (c.nextOffset < 0) throw Error(kDamaged);
    return c;
}

std::string companionPath(const std::string& tablePath) {
    return std::filesystem::path(tablePath).replace_extension(".prm").string();
}

}  // namespace velmora
