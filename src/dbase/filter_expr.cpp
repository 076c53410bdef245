#include "dbase/filter_expr.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/codepage.h"
#include "platform/date_time.h"
#include "platform/error.h"

namespace velmora {
namespace {

using Op = FilterExpr::Op;
using Test = FilterExpr::Test;

/// Deeper nesting than any filter builds is refused, so a hostile text cannot exhaust the
/// stack of the recursive parser.
constexpr int kMaxDepth = 100;
/// Longer texts are quoted in messages only around the fault.
constexpr std::size_t kQuoteLimit = 120;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isWordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isWordChar(char c) { return isWordStart(c) || (c >= '0' && c <= '9'); }

std::string_view trimTrailingBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string quoted(std::string_view cp1251) { return "«" + cp1251ToUtf8(cp1251) + "»"; }

/// Other: a character that starts no token; each place says what it expected instead.
enum class TokenKind { End, Open, Close, Word, Compare, Value, Other };

struct Token {
    TokenKind kind = TokenKind::End;
    /// Where the token starts in the text (from 0).
    std::size_t pos = 0;
    std::string_view word;
    Op op = Op::Equal;
    /// A quoted value with its doubled quotes made single.
    std::string value;
};

class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldLayout>& fields,
           const SystemFormats& formats, int currentYear)
        : m_text(text), m_fields(fields), m_formats(formats), m_currentYear(currentYear) {}

    /// Parses the whole text and compiles it; the entry is kAccept for a blank text.
    std::int32_t compile(std::vector<Test>& tests, std::string& values,
                         std::vector<ValueSet>& sets) {
        advance();
        if (m_token.kind == TokenKind::End) return FilterExpr::kAccept;
        const int root = parseOr(0);
        if (m_token.kind == TokenKind::Close) fail(m_token.pos, "лишняя закрывающая скобка");
        if (m_token.kind != TokenKind::End) unexpected("ожидается and или or");

        m_emitted.clear();
        const std::int32_t entry = emit(root, FilterExpr::kAccept, FilterExpr::kReject);
        // emit() works backwards from the end of the expression; turn the list round so the
        // tests stand in the order they are run.
        const auto last = static_cast<std::int32_t>(m_emitted.size()) - 1;
        const auto forward = [last](std::int32_t at) { return at < 0 ? at : last - at; };
        std::reverse(m_emitted.begin(), m_emitted.end());
        for (Test& t : m_emitted) {
            t.onTrue = forward(t.onTrue);
            t.onFalse = forward(t.onFalse);
        }
        tests = std::move(m_emitted);
        values = std::move(m_values);
        sets = std::move(m_sets);
        return forward(entry);
    }

private:
    enum class Kind { Compare, And, Or, Nothing };
    struct Node {
        Kind kind = Kind::Compare;
        Test test;
        std::vector<int> children;
    };

    [[noreturn]] void fail(std::size_t pos, const std::string& what) const {
        std::string_view shown = m_text;
        std::string before, after;
        if (shown.size() > kQuoteLimit) {
            const std::size_t from = pos > kQuoteLimit / 2 ? pos - kQuoteLimit / 2 : 0;
            if (from > 0) before = "…";
            if (from + kQuoteLimit < shown.size()) after = "…";
            shown = shown.substr(from, kQuoteLimit);
        }
        throw EngineError("Ошибка в выражении фильтра «" + before + cp1251ToUtf8(shown) + after +
                          "», позиция " + std::to_string(pos + 1) + ": " + what);
    }

    // --- Tokens ---

    void advance() {
        std::size_t at = m_next;
        while (at < m_text.size() && isBlank(m_text[at])) ++at;
        m_token = Token{};
        m_token.pos = at;
        if (at >= m_text.size()) {
            m_next = at;
            return;
        }
        const char c = m_text[at];
        if (c == '(' || c == ')') {
            m_token.kind = c == '(' ? TokenKind::Open : TokenKind::Close;
            m_next = at + 1;
        } else if (isWordStart(c)) {
            std::size_t end = at + 1;
            while (end < m_text.size() && isWordChar(m_text[end])) ++end;
            m_token.kind = TokenKind::Word;
            m_token.word = m_text.substr(at, end - at);
            m_next = end;
        } else if (c == '=' || c == '<' || c == '>') {
            m_token.kind = TokenKind::Compare;
            m_next = at + 1;
            const char n = m_next < m_text.size() ? m_text[m_next] : '\0';
            if (c == '=') {
                m_token.op = Op::Equal;
            } else if (c == '<' && n == '>') {
                m_token.op = Op::NotEqual;
                ++m_next;
            } else if (n == '=') {
                m_token.op = c == '<' ? Op::LessOrEqual : Op::GreaterOrEqual;
                ++m_next;
            } else {
                m_token.op = c == '<' ? Op::Less : Op::Greater;
            }
        } else if (c == '\'') {
            readValue(at);
        } else {
            m_token.kind = TokenKind::Other;
            m_next = at + 1;
        }
    }

    void readValue(std::size_t open) {
        m_token.kind = TokenKind::Value;
        std::size_t at = open + 1;
        while (true) {
            const std::size_t quote = m_text.find('\'', at);
            if (quote == std::string_view::npos) fail(open, "значение не закрыто апострофом");
            m_token.value.append(m_text.substr(at, quote - at));
            if (quote + 1 < m_text.size() && m_text[quote + 1] == '\'') {
                m_token.value += '\'';
                at = quote + 2;
            } else {
                m_next = quote + 1;
                return;
            }
        }
    }

    /// Fails at the current token, which is not what `expected` says.
    [[noreturn]] void unexpected(const std::string& expected) const {
        if (m_token.kind == TokenKind::Other) {
            fail(m_token.pos, "недопустимый символ " + quoted(m_text.substr(m_token.pos, 1)));
        }
        fail(m_token.pos, expected);
    }

    bool atWord(std::string_view keyword) const {
        return m_token.kind == TokenKind::Word && cp1251EqualNoCase(m_token.word, keyword);
    }

    // --- Grammar: or-list of and-lists of comparisons and parenthesised expressions ---

    int parseOr(int depth) { return parseList(depth, "or", Kind::Or); }
    int parseAnd(int depth) { return parseList(depth, "and", Kind::And); }

    int parseList(int depth, std::string_view keyword, Kind kind) {
        auto operand = [&] { return kind == Kind::Or ? parseAnd(depth) : parsePrimary(depth); };
        const int first = operand();
        if (!atWord(keyword)) return first;
        Node list;
        list.kind = kind;
        list.children.push_back(first);
        while (atWord(keyword)) {
            advance();
            list.children.push_back(operand());
        }
        return add(std::move(list));
    }

    int parsePrimary(int depth) {
        if (m_token.kind == TokenKind::End) {
            fail(m_token.pos, "выражение оборвано: ожидается имя поля");
        }
        if (m_token.kind == TokenKind::Word && !atWord("and") && !atWord("or")) {
            return parseComparison();
        }
        if (m_token.kind != TokenKind::Open) unexpected("ожидается имя поля или «(»");
        const std::size_t open = m_token.pos;
        if (depth >= kMaxDepth) fail(open, "слишком много вложенных скобок");
        advance();
        int inner;
        if (m_token.kind == TokenKind::Close) {
            // "()" is what a list of values comes to when none of them was found.
            inner = add(Node{Kind::Nothing, {}, {}});
        } else {
            inner = parseOr(depth + 1);
            if (m_token.kind == TokenKind::End) fail(open, "скобка не закрыта");
            if (m_token.kind != TokenKind::Close) unexpected("ожидается and, or или «)»");
        }
        advance();
        return inner;
    }

    int parseComparison() {
        const Token name = m_token;
        const auto field = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) {
            return cp1251EqualNoCase(f.def.name, name.word);
        });
        if (field == m_fields.end()) fail(name.pos, "в таблице нет поля " + quoted(name.word));
        advance();
        if (m_token.kind != TokenKind::Compare) {
            unexpected("ожидается знак сравнения (=, <>, <, >, <=, >=)");
        }
        Node node;
        node.test.op = m_token.op;
        advance();
        if (m_token.kind != TokenKind::Value) fail(m_token.pos, "ожидается значение в апострофах");
        node.test.offset = static_cast<std::uint32_t>(field->offset);
        node.test.width = static_cast<std::uint32_t>(field->def.length);
        const std::string stored = storedForm(*field, m_token);
        node.test.valueOffset = static_cast<std::uint32_t>(m_values.size());
        node.test.valueLength = static_cast<std::uint32_t>(stored.size());
        m_values += stored;
        advance();
        return add(std::move(node));
    }

    /// The value as the field would hold it, without trailing blanks. A date is held as
    /// YYYYMMDD, which orders as the date does, and a blank date as nothing, which lies
    /// before every date; so dates need no comparison of their own.
    std::string storedForm(const FieldLayout& field, const Token& value) const {
        const std::string_view text = trimTrailingBlanks(value.value);
        if (field.def.type != FieldType::Date || field.def.length != 8 ||
            text.find_first_not_of(' ') == std::string_view::npos) {
            return std::string(text);
        }
        const auto date = readShortDate(text, m_formats, m_currentYear);
        if (!date) {
            fail(value.pos, "значение " + quoted(value.value) + " поля " + quoted(field.def.name) +
                                " не является датой");
        }
        std::string key(8, '0');
        int digits = date->year * 10000 + date->month * 100 + date->day;
        for (auto c = key.rbegin(); c != key.rend(); ++c, digits /= 10) {
            *c = static_cast<char>('0' + digits % 10);
        }
        return key;
    }

    int add(Node node) {
        m_nodes.push_back(std::move(node));
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // --- Compiling into jumps ---

    /// Emits the tests of node `at` so that they end at `onTrue` when it holds and at
    /// `onFalse` when not; returns where its evaluation starts. Each node's operands are
    /// emitted last to first, since an operand jumps on to the one after it.
    std::int32_t emit(int at, std::int32_t onTrue, std::int32_t onFalse) {
        const Node& node = m_nodes[static_cast<std::size_t>(at)];
        if (node.kind == Kind::Or && isValueList(node)) return emitValueSet(node, onTrue, onFalse);
        switch (node.kind) {
            case Kind::Compare: {
                Test t = node.test;
                t.onTrue = onTrue;
                t.onFalse = onFalse;
                m_emitted.push_back(t);
                return static_cast<std::int32_t>(m_emitted.size()) - 1;
            }
            case Kind::Nothing:
                return onFalse;
            case Kind::And:
            case Kind::Or: {
                std::int32_t next = node.kind == Kind::And ? onTrue : onFalse;
                for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) {
                    next =
                        node.kind == Kind::And ? emit(*c, next, onFalse) : emit(*c, onTrue, next);
                }
                return next;
            }
        }
        return onFalse;
    }

    /// An "or" of equalities all on one field (a list of values), long enough to be tested
    /// as one set.
    bool isValueList(const Node& node) const {
        if (node.children.size() < FilterExpr::kSetMinimum) return false;
        const Test& first = m_nodes[static_cast<std::size_t>(node.children.front())].test;
        for (const int child : node.children) {
            const Node& c = m_nodes[static_cast<std::size_t>(child)];
            if (c.kind != Kind::Compare || c.test.op != Op::Equal ||
                c.test.offset != first.offset || c.test.width != first.width) {
                return false;
            }
        }
        return true;
    }

    std::int32_t emitValueSet(const Node& node, std::int32_t onTrue, std::int32_t onFalse) {
        ValueSet set;
        for (const int child : node.children) {
            const Test& t = m_nodes[static_cast<std::size_t>(child)].test;
            set.add(std::string_view(m_values).substr(t.valueOffset, t.valueLength));
        }
        Test t = m_nodes[static_cast<std::size_t>(node.children.front())].test;
        t.op = Op::In;
        t.valueOffset = static_cast<std::uint32_t>(m_sets.size());
        t.valueLength = 0;
        t.onTrue = onTrue;
        t.onFalse = onFalse;
        m_sets.push_back(std::move(set));
        m_emitted.push_back(t);
        return static_cast<std::int32_t>(m_emitted.size()) - 1;
    }

    std::string_view m_text;
    const std::vector<FieldLayout>& m_fields;
    const SystemFormats& m_formats;
    int m_currentYear;
    Token m_token;
    std::size_t m_next = 0;
    std::vector<Node> m_nodes;
    std::string m_values;
    std::vector<Test> m_emitted;
    std::vector<ValueSet> m_sets;
};

// The compares below are inline loops rather than memcmp: the texts are a few bytes long,
// where a library call would cost more than the compare. They go eight bytes at a time, as a
// date's "YYYYMMDD" and the blanks after a short text come in runs.

inline std::uint64_t load8(const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

inline bool allBlank(const unsigned char* bytes, std::size_t count) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if (load8(bytes + i) != kBlanks) return false;
    }
    for (; i < count; ++i) {
        if (bytes[i] != ' ') return false;
    }
    return true;
}

/// How many bytes `a` and `b` have in common from their start, of the first `count`.
inline std::size_t commonPrefix(const unsigned char* a, const unsigned char* b, std::size_t count) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= count; i += 8) {
            const std::uint64_t differ = load8(a + i) ^ load8(b + i);
            if (differ != 0) return i + static_cast<std::size_t>(std::countr_zero(differ) / 8);
        }
    }
    while (i < count && a[i] == b[i]) ++i;
    return i;
}

/// Compares a field's bytes without trailing blanks with a value (which has none), as
/// unsigned bytes. The field's trailing blanks are looked at only where the value and the
/// field agree up to them.
inline int compareText(const unsigned char* field, std::size_t width, const unsigned char* value,
                       std::size_t length) {
    const std::size_t common = std::min(width, length);
    const std::size_t i = commonPrefix(field, value, common);
    if (i < common) {
        // A blank here may be where the field's text ends: then it is the shorter text.
        if (field[i] == ' ' && allBlank(field + i, width - i)) return -1;
        return field[i] < value[i] ? -1 : 1;
    }
    if (length > width) return -1;
    return allBlank(field + length, width - length) ? 0 : 1;
}

inline bool equalsText(const unsigned char* field, std::size_t width, const unsigned char* value,
                       std::size_t length) {
    if (length > width || commonPrefix(field, value, length) != length) return false;
    return allBlank(field + length, width - length);
}

}  // namespace

FilterExpr FilterExpr::parse(std::string_view text, const std::vector<FieldLayout>& fields,
                             const SystemFormats& formats, int currentYear) {
    FilterExpr expr;
    expr.m_entry = Parser(text, fields, formats, currentYear)
                       .compile(expr.m_tests, expr.m_values, expr.m_sets);
    return expr;
}

inline bool FilterExpr::passes(const Test& test, const char* record) const {
    const auto* field = reinterpret_cast<const unsigned char*>(record) + test.offset;
    if (test.op == Op::In) return m_sets[test.valueOffset].containsField(field, test.width);
    const auto* value = reinterpret_cast<const unsigned char*>(m_values.data()) + test.valueOffset;
    if (test.op == Op::Equal || test.op == Op::NotEqual) {
        return equalsText(field, test.width, value, test.valueLength) == (test.op == Op::Equal);
    }
    const int c = compareText(field, test.width, value, test.valueLength);
    switch (test.op) {
        case Op::Less:
            return c < 0;
        case Op::LessOrEqual:
            return c <= 0;
        case Op::Greater:
            return c > 0;
        default:
            return c >= 0;
    }
}

bool FilterExpr::matches(const char* record) const {
    std::int32_t at = m_entry;
    while (at >= 0) {
        const Test& test = m_tests[static_cast<std::size_t>(at)];
        at = passes(test, record) ? test.onTrue : test.onFalse;
    }
    return at == kAccept;
}

std::vector<std::uint32_t> visibleRecords(
    const FilterExpr* filter, const std::function<bool(std::uint32_t)>& rowFilter,
    std::uint32_t recordCount, const std::function<const char*(std::uint32_t)>& recordAt) {
    return selectRecords(filter, recordCount, recordAt,
                         [&rowFilter](std::uint32_t n) { return !rowFilter || rowFilter(n); });
}

}  // namespace velmora
