/*
 * Turns a report's call lines into pages of positioned texts and rules, in millimetres.
 * planReportPages walks the lines once. It fills each page in fixed call-line steps from below its
 * header bands down to the page footer, and decides which page the totals go on. layoutReportPage
 * then places one planned page: the header, the first page's column titles, one text per column
 * for each line, the totals and the footer. PageBuilder adds the left margin to every x, so the
 * constants can be measured from the printable band. layoutReport plans and lays out every page in
 * turn.
 */
#include "output/report_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Band heights.
constexpr double kPageHeader = 10.58;
constexpr double kColumnHeader = 11.38;
constexpr double kCallLine = 7.94;
constexpr double kTotals = 10.58;
constexpr double kPageFooter = 12.70;

// Measures whose float sum lands a hair past a band edge still fit.
constexpr double kTolerance = 1e-6;

constexpr std::string_view kFamily = "Arial";
constexpr ReportFont kTitleFont{kFamily, 14};
constexpr ReportFont kBaseFont{kFamily, 10};
constexpr ReportFont kPageNumberFont{kFamily, 12};

// One line of a font, in millimetres.
double lineHeight(const ReportFont& font) { return font.pointSize * 25.4 / 72 * 1.2; }

// A call line's field: where it sits, from the printable band's left edge.
struct FieldPlace {
    TextAlign align;
    double x;          // anchor, or the box's left edge
    double width = 0;  // a fixed box when not 0
    bool rightToLeft = false;
};

constexpr double kFieldTop = 2.65;
constexpr double kFieldHeight = 4.50;

// Indexed by OutputColumn's value, so the rows must keep the enum's order; a boxed field's width
// is its right edge minus its left, e.g. Phone_Num spans 94.72 to 134.41, 39.69 mm.
constexpr FieldPlace kFieldPlaces[kOutputColumnCount] = {
    {TextAlign::Center, 9.00},                          // Date
    {TextAlign::Center, 26.59},                         // Time
    {TextAlign::Center, 41.80},                         // Dlit
    {TextAlign::Right, 70.38},                          // In_Num or Calc
    {TextAlign::Right, 93.13},                          // Ext_Line or Ext_Line_Zam
    {TextAlign::Center, 94.72, 134.41 - 94.72},         // Phone_Num or Phone_Num_Zam
    {TextAlign::Right, 148.96},                         // Bill_Code
    {TextAlign::Right, 166.95},                         // Cost
    {TextAlign::Right, 168.80, 189.44 - 168.80, true},  // Dir
    {TextAlign::Center, 204.26},                        // Place
    {TextAlign::Center, 229.13},                        // Prop_1
    {TextAlign::Center, 251.35},                        // Prop_2
};

class PageBuilder {
public:
    PageBuilder(ReportPage& page, const ReportPageSize& size) : m_page(page), m_size(size) {}

    // A self-sizing label, `x` and `top` from the printable band's left edge and the page top.
    void label(ReportRole role, std::string text, const ReportFont& font, TextAlign align, double x,
               double top) {
        ReportText t;
        t.text = std::move(text);
        t.font = font;
        t.align = align;
        t.x = m_size.marginLeft + x;
        t.top = top;
        // Self-sizing texts take one line of their font as height: 10 pt is 10 × 25.4 / 72 × 1.2 ≈
        // 4.23 mm.
        t.height = lineHeight(font);
        t.role = role;
        m_page.texts.push_back(std::move(t));
    }

    void field(OutputColumn column, std::size_t line, std::string text, double bandTop) {
        const FieldPlace& place = kFieldPlaces[static_cast<std::size_t>(column)];
        ReportText t;
        t.text = std::move(text);
        t.font = kBaseFont;
        t.align = place.align;
        t.x = m_size.marginLeft + place.x;
        t.top = bandTop + kFieldTop;
        t.height = kFieldHeight;
        // A width of 0 keeps the text self-sizing at its anchor; only Phone_Num and Dir have fixed
        // boxes.
        t.width = place.width;
        t.rightToLeft = place.rightToLeft;
        t.column = column;
        t.line = line;
        m_page.texts.push_back(std::move(t));
    }

    // A rule across the printable band.
    void rule(double y) {
        m_page.rules.push_back({m_size.marginLeft, m_size.width - m_size.marginRight, y});
    }

    double bandWidth() const { return m_size.width - m_size.marginLeft - m_size.marginRight; }

private:
    ReportPage& m_page;
    const ReportPageSize& m_size;
};

double bodyBottom(const ReportPageSize& page) {
    // The call lines and totals must end above this: on the default page, 210 − 10 − 12.70 =
    // 187.30 mm.
    return page.height - page.marginBottom - kPageFooter;
}

}  // namespace

std::vector<ReportPagePlan> planReportPages(std::size_t lines, const ReportPageSize& page) {
    std::vector<ReportPagePlan> plans;
    const double bottom = bodyBottom(page);
    std::size_t next = 0;
    for (;;) {
        ReportPagePlan plan;
        plan.number = static_cast<int>(plans.size()) + 1;
        plan.columnTitles = plans.empty();
        plan.firstLine = next;
        // On the default page, the first page's lines start at 10 + 10.58 + 11.38 = 31.96 mm and
        // later pages' lines at 20.58 mm.
        plan.linesTop = page.marginTop + kPageHeader + (plan.columnTitles ? kColumnHeader : 0);
        // Default page: the first page has (187.30 − 31.96) / 7.94 ≈ 19.56, so 19 lines; later
        // pages have 166.72 / 7.94 ≈ 20.997, so 20.
        const double room = bottom - plan.linesTop + kTolerance;
        // A page too small for one line still takes one, so that the list always ends.
        const auto fit = std::max<std::size_t>(
            room > 0 ? static_cast<std::size_t>(std::floor(room / kCallLine)) : 0, 1);
        // Clamps the last page to the lines left; next never passes lines because of this min, and
        // for no lines at all the count is 0.
        plan.lineCount = std::min(fit, lines - next);
        next += plan.lineCount;
        if (next == lines) {
            const double after = plan.linesTop + static_cast<double>(plan.lineCount) * kCallLine;
            // With 18 lines on the first page, 174.88 + 10.58 = 185.46 ≤ 187.30 and the totals
            // fit; with 19, 182.82 + 10.58 = 193.40 does not. A page without lines takes the
            // totals regardless, so an empty report stays one page.
            if (after + kTotals <= bottom + kTolerance || plan.lineCount == 0) {
                plan.totalsTop = after;
                plans.push_back(plan);
                return plans;
            }
            plans.push_back(plan);
            // A page of its own for the totals: no lines, firstLine past the end, no column
            // titles, and the totals where the lines would start.
            ReportPagePlan last;
            last.number = plan.number + 1;
            last.firstLine = lines;
            last.linesTop = page.marginTop + kPageHeader;
            last.totalsTop = last.linesTop;
            plans.push_back(last);
            return plans;
        }
        // Lines remain, so the loop plans the next page.
        plans.push_back(plan);
    }
}

ReportPage layoutReportPage(const ReportPagePlan& plan, const ReportLines& lines,
                            const ReportLabels& labels, const ReportPageSize& page) {
    ReportPage out;
    out.number = plan.number;
    out.texts.reserve(4 + plan.lineCount * kOutputColumnCount);
    PageBuilder b(out, page);

    const double headerTop = page.marginTop;
    // Title and stamp share one baseline, the stamp 25.40 mm to the right.
    b.label(ReportRole::Title, "Tolvane", kTitleFont, TextAlign::Left, 0, headerTop + 4.23);
    b.label(ReportRole::Stamp, labels.stamp, kTitleFont, TextAlign::Left, 25.40, headerTop + 4.23);
    b.rule(headerTop + kPageHeader);

    if (plan.columnTitles) {
        const double top = headerTop + kPageHeader;
        b.label(ReportRole::ColumnTitles, std::string(kReportColumnTitles), kBaseFont,
                TextAlign::Left, 0, top + 5.82);
        b.rule(top + kColumnHeader);
    }

    for (std::size_t i = 0; i < plan.lineCount; ++i) {
        const std::size_t line = plan.firstLine + i;
        const double top = plan.linesTop + static_cast<double>(i) * kCallLine;
        for (const OutputColumn column : outputColumns()) {
            // Line indexes count over the whole report, so lines.text is asked only for this
            // page's lines.
            b.field(column, line, lines.text(line, column), top);
        }
    }

    // Set only on the page that carries the totals.
    if (plan.totalsTop) {
        const double top = *plan.totalsTop;
        b.rule(top);
        // Anchored right at 166.95, the Cost field's anchor, so the total stands under the cost
        // column.
        b.label(ReportRole::Total, labels.total, kBaseFont, TextAlign::Right, 166.95, top + 3.97);
        b.label(ReportRole::Count, labels.count, kBaseFont, TextAlign::Right, 259.82, top + 3.44);
    }

    const double footerTop = bodyBottom(page);
    b.rule(footerTop);
    b.label(ReportRole::PageNumber, std::to_string(plan.number), kPageNumberFont, TextAlign::Right,
            b.bandWidth(), footerTop + 4.23);
    return out;
}

std::vector<ReportPage> layoutReport(const ReportLines& lines, const ReportLabels& labels,
                                     const ReportPageSize& page) {
    std::vector<ReportPage> pages;
    for (const ReportPagePlan& plan : planReportPages(lines.size(), page)) {
        pages.push_back(layoutReportPage(plan, lines, labels, page));
    }
    return pages;
}

}  // namespace velmora
