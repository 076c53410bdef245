/*
 * Converts a template to and from its line-based text. Each item is a block of four numbers,
 * followed by a format line for date, time and duration kinds, or by a parameter count and five
 * lines per parameter for dialled-number items. LineReader splits the text at LF and BlockReader
 * draws a block's lines from it, turning an early end into an error that names the item and
 * parameter. Writing emits lines in exactly the reading order, and the whole text is built before
 * the file is touched.
 */
#include "templates/template_file.h"

#include <optional>

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/numbers.h"
#include "platform/text_file.h"

namespace velmora {
namespace {

// Walks a template text line by line. A line ends at LF; a last line without LF still counts,
// and the end of the text is never passed.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // A trailing LF yields no extra empty line: for "5\n3\n" the position jumps past the last LF
    // to the end, so next() returns two lines. A CR before an LF stays part of the line.
    std::optional<std::string_view> next() {
        if (atEnd()) return std::nullopt;
        const std::size_t lf = m_text.find('\n', m_pos);
        const std::size_t end = lf == std::string_view::npos ? m_text.size() : lf;
        const std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = lf == std::string_view::npos ? m_text.size() : lf + 1;
        return line;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Reads the lines of one item's block, naming the item (and parameter) in its errors.
class BlockReader {
public:
    BlockReader(LineReader& lines, int itemNumber) : m_lines(lines), m_item(itemNumber) {}

    void setParameter(int number) { m_param = number; }

    std::string_view text(const char* what) {
        if (auto line = m_lines.next()) return *line;
        // Parameter numbers start at 1, so 0 means the line belongs to the item itself and the
        // message leaves the parameter out.
        std::string where = m_param > 0 ? "параметра " + intToText(m_param) + " " : "";
        throw ConversionError("Шаблон обрывается: нет строки \"" + std::string(what) + "\" " +
                              where + "элемента " + intToText(m_item));
    }

    std::int32_t number(const char* what) { return toInt(text(what)); }

private:
    LineReader& m_lines;
    int m_item;
    int m_param = 0;
};

void appendLine(std::string& out, std::string_view text) {
    // The reader splits on LF, so such a text would come back as several lines; the message shows
    // the text converted from cp1251.
    if (text.find('\n') != std::string_view::npos)
        throw Error("Текст шаблона содержит перевод строки: '" + cp1251ToUtf8(text) + "'");
    out += text;
    out += '\n';
}

void appendNumber(std::string& out, long long value) {
    out += intToText(value);
    out += '\n';
}

}  // namespace

Template readTemplateText(std::string_view bytes) {
    Template tpl;
    LineReader lines(bytes);
    while (!lines.atEnd()) {
        // Item numbers in messages are 1-based, so the first block is item 1. An empty text gives
        // a template with no items.
        BlockReader block(lines, static_cast<int>(tpl.items.size()) + 1);
        TemplateItem item;
        item.offset = block.number("смещение");
        item.length = block.number("длина");
        item.kindCode = block.number("вид");
        item.mandatory = block.number("обязательность");
        // A later item of the same kind overwrites the format read earlier, since each kind keeps
        // one string. Kinds other than 1-3 and 6, unknown codes included, have only the four
        // number lines.
        if (std::string* format = tpl.formatOf(item.kind())) {
            *format = block.text("формат");
        } else if (item.kind() == ItemKind::DialledNumber) {
            // Appended, not replaced: every dialled-number item shares the one list.
            const std::int32_t count = block.number("число параметров");
            // A zero or negative count reads no parameter lines.
            for (std::int32_t i = 0; i < count; ++i) {
                block.setParameter(i + 1);
                Numb_Param param;
                param.kind = block.number("вид");
                param.targetColumn = block.number("колонка");
                param.offsetText = block.text("смещение");
                param.markerText = block.text("маска");
                param.valueText = block.text("значение");
                tpl.numbParams.push_back(std::move(param));
            }
        }
        tpl.items.push_back(item);
    }
    return tpl;
}

std::string writeTemplateText(const Template& tpl) {
    std::string out;
    for (const TemplateItem& item : tpl.items) {
        appendNumber(out, item.offset);
        appendNumber(out, item.length);
        appendNumber(out, item.kindCode);
        appendNumber(out, item.mandatory);
        if (const std::string* format = tpl.formatOf(item.kind())) {
            appendLine(out, *format);
        } else if (item.kind() == ItemKind::DialledNumber) {
            appendNumber(out, static_cast<long long>(tpl.numbParams.size()));
            for (const Numb_Param& param : tpl.numbParams) {
                appendNumber(out, param.kind);
                appendNumber(out, param.targetColumn);
                appendLine(out, param.offsetText);
                appendLine(out, param.markerText);
                appendLine(out, param.valueText);
            }
        }
    }
    return out;
}

void writeTemplateFile(const std::string& path, const Template& tpl) {
    // writeTemplateText runs first, so an LF error throws before anything is written.
    writeFileAtomically(path, writeTemplateText(tpl));
}

}  // namespace velmora
