// A log split into records and parsed through one of a few fixed templates, as the create
// and update commands import it. The first byte picks the template; the rest is the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/call_row.h"
#include "import/record_parser.h"
#include "import/record_splitter.h"
#include "platform/error.h"
#include "platform/file.h"
#include "support/scratch_folder.h"
#include "templates/template_file.h"

namespace {

using velmora::CallColumn;
using velmora::ItemKind;
using velmora::Template;

velmora::TemplateItem item(int offset, int length, ItemKind kind, int mandatory = 0) {
    return {offset, length, static_cast<std::int32_t>(kind), mandatory};
}

velmora::Numb_Param param(velmora::ParamKind kind, CallColumn target, std::string offset,
                          std::string marker, std::string value) {
    return {static_cast<std::int32_t>(kind), static_cast<std::int32_t>(target), std::move(offset),
            std::move(marker), std::move(value)};
}

// The demo installation's template: date, start, duration, extension, trunk, dialled number
// with a telephone parameter, cost.
constexpr const char* kDemoTemplate =
    "0\n8\n1\n1\n.DD.MM.YY\n9\n5\n2\n1\n:HH:NN\n15\n8\n3\n0\n:HH:NN:SS\n24\n4\n4\n0\n"
    "29\n3\n5\n0\n33\n24\n6\n0\n1\n2\n5\n0\n\nP p F f * # \n58\n6\n7\n0\n";

std::vector<Template> makeTemplates() {
    using velmora::ParamKind;
    std::vector<Template> all;
    all.push_back(velmora::readTemplateText(kDemoTemplate));
    // Slash dates without a year, a 12-hour start time, minutes-first durations and a
    // dialled number whose parameters fill the direction, a property and the date.
    all.push_back({.items = {item(0, 5, ItemKind::Date, 1), item(6, 7, ItemKind::Time, 1),
                             item(14, 5, ItemKind::Duration), item(20, 4, ItemKind::In_Num),
                             item(25, 40, ItemKind::DialledNumber), item(66, 8, ItemKind::Cost)},
                   .dateFormat = "/MM/DD",
                   .timeFormat = ":HH:NNam/pm",
                   .durationFormat = ":NN:SS",
                   .numbParams = {param(ParamKind::Fixed, CallColumn::Dir, "0", "I", "IN"),
                                  param(ParamKind::Variable, CallColumn::Prop_1, "1", "#", "3"),
                                  param(ParamKind::Variable, CallColumn::Date, "0", "D=", "10"),
                                  param(ParamKind::Telephone, CallColumn::Phone_Num, "",
                                        "Tel:", "P p F f * # ")}});
    // Optional fields only, overlapping items and one that starts before the record.
    all.push_back({.items = {item(-2, 10, ItemKind::Date), item(4, 8, ItemKind::Time),
                             item(4, 8, ItemKind::Duration), item(10, 300, ItemKind::Place),
                             item(0, 1, ItemKind::Bill_Code), item(12, 2, ItemKind::Prop_2)},
                   .dateFormat = "/DD/MM/YYYY",
                   .timeFormat = ":HH:NN:SS",
                   .durationFormat = "'HH:NN:SS"});
    return all;
}

// Copies every text of every row, so that a text pointing at freed or foreign memory shows.
class CopyingSink : public velmora::CallRowSink {
public:
    void append(const velmora::CallRow& row) override { m_last = velmora::StoredCallRow(row); }

private:
    velmora::StoredCallRow m_last;
};

bool lineEndAt(std::string_view log, std::size_t pos) {
    if (pos + 2 > log.size()) return false;
    return (log[pos] == '\r' && log[pos + 1] == '\n') || (log[pos] == '\n' && log[pos + 1] == '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Template> templates = makeTemplates();
    static const velmora::fuzz::ScratchFolder scratch;
    if (size == 0) return 0;
    const Template& tpl = templates[data[0] % templates.size()];
    const std::string_view log = velmora::fuzz::bytesOf(data + 1, size - 1);
    const velmora::File file = velmora::File::openForReading(scratch.write("calls.log", log));
    if (!file.isOpen()) std::abort();

    velmora::RecordParser parser(tpl, {}, 2026);
    CopyingSink sink;
    char timeSeparator = ':';
    std::size_t expected = 0;  // where the next record must begin
    int lastProgress = -1;
    velmora::SplitOutcome outcome;
    try {
        outcome = velmora::splitRecords(
            file, static_cast<std::int64_t>(log.size()), 0,
            [&](std::string_view record) {
                // Records are the log's bytes between line ends, in order, none skipped.
                if (log.substr(expected, record.size()) != record ||
                    !lineEndAt(log, expected + record.size()))
                    std::abort();
                expected += record.size() + 2;
                parser.parse(record, timeSeparator, sink);
            },
            [&](int percent) {
                if (percent < lastProgress || percent > 100) std::abort();
                lastProgress = percent;
            });
    } catch (const velmora::Error&) {
        return 0;
    }
    // The offset an update starts from is right after the last record handed over.
    if (outcome.nextOffset != static_cast<std::int64_t>(expected)) std::abort();
    return 0;
}
