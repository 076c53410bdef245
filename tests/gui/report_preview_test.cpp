// The report preview's wiring and the one paint function: the preview window shows the
// model's pages on an A4 landscape page, and the same pages written to a PDF read back, with
// an independent reader, as the report's texts in their places.
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <string>

#include "gui/report_painter.h"
#include "gui/report_preview.h"
#include "support/external_tool.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// 45 calls to Moscow, each with its own extension.
class MoscowCalls : public ReportLines {
public:
    std::size_t size() const override { return 45; }
    std::string text(std::size_t line, OutputColumn column) const override {
        switch (column) {
            case OutputColumn::Date:
                return "01.03.2003";
            case OutputColumn::In_Num:
                return "вн" + std::to_string(101 + line);
            case OutputColumn::Phone_Num:
                return "84951234567";
            case OutputColumn::Cost:
                return "2,5";
            case OutputColumn::Dir:
                return "Исх";
            case OutputColumn::Place:
                return "Москва";
            default:
                return {};
        }
    }
};

const ReportLabels kLabels{"Всего 45 записей", "Итого 112,5", "20.03.2003 14:05:09"};

// The value of a line of pdfinfo's output, e.g. "3" for "Pages:".
std::string infoValue(const std::string& info, const std::string& key) {
    const std::size_t at = info.find("\n" + key);
    if (at == std::string::npos) return {};
    const std::size_t start = info.find_first_not_of(' ', at + 1 + key.size());
    return info.substr(start, info.find('\n', start) - start);
}

int occurrences(const std::string& text, const std::string& word) {
    int n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

}  // namespace

class ReportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void previewShowsThePagesOnALandscapeA4() {
        const MoscowCalls lines;
        ReportPreview preview(lines, kLabels);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.windowTitle(), QStringLiteral("Предварительный просмотр отчета"));
        const QPageLayout layout = preview.printer()->pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QVERIFY(preview.printer()->fullPage());
        auto* pages = preview.findChild<QPrintPreviewWidget*>();
        QVERIFY(pages);
        QTRY_COMPARE(pages->pageCount(), 3);
        preview.close();
    }

    // Three pages: the page header and the page number on each, the column titles on the
    // first only, the totals once on the last, every call once.
    void pdfHoldsTheReportsTexts() {
        if (!test::onPath("pdftotext")) QSKIP("pdftotext is missing (poppler-utils)");
        const MoscowCalls lines;
        const ReportPreviewModel report(lines, kLabels);
        test::TempDir dir;
        const std::string pdf = dir.file("report.pdf");
        QVERIFY(writeReportPdf(QString::fromStdString(pdf), report));

        const test::ToolResult info = test::runTool("pdfinfo " + test::shellQuoted(pdf));
        QCOMPARE(info.status, 0);
        QCOMPARE(infoValue(info.output, "Pages:"), std::string("3"));
        // A4 lying on its side: 842 points wide, 595 high.
        const std::string size = infoValue(info.output, "Page size:");
        QVERIFY2(size.starts_with("842 x 595") || size.starts_with("841.89 x 595.2"), size.c_str());

        std::string all;
        for (int page = 1; page <= 3; ++page) {
            const test::ToolResult text =
                test::runTool("pdftotext -layout -f " + std::to_string(page) + " -l " +
                              std::to_string(page) + " " + test::shellQuoted(pdf) + " -");
            QCOMPARE(text.status, 0);
            const std::string& t = text.output;
            QVERIFY2(occurrences(t, "Tolvane") == 1, t.c_str());
            QCOMPARE(occurrences(t, "20.03.2003 14:05:09"), 1);
            QCOMPARE(occurrences(t, "Телефонный номер"), page == 1 ? 1 : 0);
            QCOMPARE(occurrences(t, "Всего 45 записей"), page == 3 ? 1 : 0);
            QCOMPARE(occurrences(t, "Итого 112,5"), page == 3 ? 1 : 0);
            // the page number is the last text of the page
            std::string rest = t.substr(0, t.find_last_not_of("\n\f ") + 1);
            rest = rest.substr(rest.find_last_of(" \n") + 1);
            QCOMPARE(rest, std::to_string(page));
            all += t;
        }
        QCOMPARE(occurrences(all, "Москва"), 45);
        QCOMPARE(occurrences(all, "Исх"), 45);
        for (int call = 101; call <= 145; ++call) {
            QCOMPARE(occurrences(all, "вн" + std::to_string(call)), 1);
        }
    }

    void pdfThatCannotBeWrittenIsSaid() {
        const MoscowCalls lines;
        const ReportPreviewModel report(lines, kLabels);
        QVERIFY(!writeReportPdf(QStringLiteral("/no such folder/report.pdf"), report));
    }
};

}  // namespace velmora

QTEST_MAIN(velmora::ReportPreviewTest)
#include "report_preview_test.moc"
