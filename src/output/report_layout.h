#pragma once

// The call report as data: pages of positioned texts and rules, in millimetres from the
// paper's top-left corner, computed from the call lines, the labels and the page size. The
// GUI paints the pages with QPainter for the preview, the printer and PDF; tests read them.
//
// An A4 landscape page with 10 mm margins holds, from the top: the page header ("Tolvane",
// the date and time, a rule below), on the first page only the column titles (a rule below),
// the call lines, after the last line only the totals (a rule above), and at the bottom the
// page footer (a rule above, the page number).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/output_columns.h"

namespace velmora {

/// How a text sits at its anchor or in its box.
enum class TextAlign { Left, Center, Right };

/// A font by family and size in points.
struct ReportFont {
    std::string_view family;
    double pointSize = 10;
    friend bool operator==(const ReportFont&, const ReportFont&) = default;
};

/// What a text on a page is.
enum class ReportRole { Title, Stamp, ColumnTitles, CallField, Total, Count, PageNumber };

/// A text on a page. Without a width it sizes itself and keeps its anchor at `x`: its left
/// edge, centre or right edge by `align`. With a width it fills the box from `x` to
/// `x + width`, aligned in it and clipped to it. `top` is the top of its line.
struct ReportText {
    std::string text;  ///< UTF-8
    ReportFont font;
    TextAlign align = TextAlign::Left;
    double x = 0;
    double top = 0;
    /// The box's height; for a self-sizing text, one line of its font.
    double height = 0;
    double width = 0;
    /// Read right to left (the direction column).
    bool rightToLeft = false;
    ReportRole role = ReportRole::CallField;
    /// For a call field: its column and the call line (0-based over the whole report).
    OutputColumn column = OutputColumn::Date;
    std::size_t line = 0;
};

/// A horizontal rule, one thin line from `x1` to `x2` at `y`.
struct ReportRule {
    double x1 = 0;
    double x2 = 0;
    double y = 0;
};

/// One printed page.
struct ReportPage {
    int number = 1;
    std::vector<ReportText> texts;
    std::vector<ReportRule> rules;
};

/// The paper and its margins, in millimetres: A4 landscape with 10 mm margins by default.
struct ReportPageSize {
    double width = 297;
    double height = 210;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    friend bool operator==(const ReportPageSize&, const ReportPageSize&) = default;
};

/// The texts set for each run (UTF-8).
struct ReportLabels {
    std::string count;  ///< "Всего N записей"
    std::string total;  ///< "Итого ..."
    std::string stamp;  ///< the date and time in the page header
};

/// The call lines of a report: how many, and the display text of each column (UTF-8).
class ReportLines {
public:
    virtual ~ReportLines() = default;
    /// How many call lines the report lists.
    virtual std::size_t size() const = 0;
    /// The display text of a column in a line (UTF-8).
    virtual std::string text(std::size_t line, OutputColumn column) const = 0;
};

/// Where the bands of one page go.
struct ReportPagePlan {
    int number = 1;
    /// The column titles print at the top of the first page only.
    bool columnTitles = false;
    std::size_t firstLine = 0;
    std::size_t lineCount = 0;
    /// Top of the first call line.
    double linesTop = 0;
    /// Top of the totals, on the page they print on.
    std::optional<double> totalsTop;
};

/// The column titles line, exactly as printed.
inline constexpr std::string_view kReportColumnTitles =
    "     Дата        Время      Длит.   Внутр. номер  Внеш. линия     Телефонный номер    "
    "Код счета Стоимость Направление Местоположение Свойство №1 Свойство №2";

/// Splits `lines` call lines into pages: as many lines as fit above the page footer, the
/// totals after the last one, on a page of their own when they do not fit. Always at least
/// one page, even for no line.
std::vector<ReportPagePlan> planReportPages(std::size_t lines, const ReportPageSize& page = {});

/// The texts and rules of one planned page.
ReportPage layoutReportPage(const ReportPagePlan& plan, const ReportLines& lines,
                            const ReportLabels& labels, const ReportPageSize& page = {});

/// Every page of the report.
std::vector<ReportPage> layoutReport(const ReportLines& lines, const ReportLabels& labels,
                                     const ReportPageSize& page = {});

}  // namespace velmora
