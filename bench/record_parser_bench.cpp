// Parsing speed of one typical exchange record: date, time, duration, four text columns and a
// dialled-number column with a fixed and a telephone-number parameter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import/record_parser.h"
#include "import/row_batch.h"

namespace {

using namespace velmora;

// Stands in for the call table: touches every text the way an append copies it.
class CountingSink : public CallRowSink {
public:
    void append(const CallRow& row) override {
        for (const std::string_view text : row.texts) m_bytes += text.size();
        m_bytes += row.date ? 1 : 0;
        ++m_rows;
    }
    std::size_t bytes() const { return m_bytes; }
    std::size_t rows() const { return m_rows; }

private:
    std::size_t m_bytes = 0;
    std::size_t m_rows = 0;
};

TemplateItem item(int offset, int length, ItemKind kind, int mandatory = 0) {
    return {offset, length, static_cast<std::int32_t>(kind), mandatory};
}

Template exchangeTemplate() {
    Template tpl;
    tpl.items = {item(0, 8, ItemKind::Date, 1),         item(9, 8, ItemKind::Time, 1),
                 item(18, 8, ItemKind::Duration),       item(27, 4, ItemKind::In_Num),
                 item(32, 3, ItemKind::Ext_Line),       item(36, 6, ItemKind::Bill_Code),
                 item(43, 24, ItemKind::DialledNumber), item(68, 10, ItemKind::Prop_1)};
    tpl.dateFormat = "/DD/MM/YY";
    tpl.timeFormat = ":HH:NN:SS";
    tpl.durationFormat = ":HH:NN:SS";
    tpl.numbParams = {{0, 7, "0", "I", "IN"}, {2, 5, "", "Tel:", "P p F f * # "}};
    return tpl;
}

// A day's worth of slightly different records, so that no branch is always taken the same way.
// Some durations have their hours blanked out, a third of the calls are incoming.
std::vector<std::string> exchangeRecords() {
    std::vector<std::string> records;
    for (int i = 0; i < 64; ++i) {
        char duration[16];
        std::snprintf(duration, sizeof duration, i % 4 == 0 ? "   %02d:%02d" : "00:%02d:%02d",
                      i % 10, (i * 7) % 60);
        char dialled[32];
        std::snprintf(dialled, sizeof dialled, "%c Tel:8P495%07d*", i % 3 == 0 ? 'I' : 'O',
                      1000000 + i * 7);
        char record[128];
        std::snprintf(record, sizeof record,
                      "%02d/03/26 %02d:%02d:%02d %s %-4d L%02d B%05d %-24s Office %d", 1 + i % 28,
                      i % 24, (i * 13) % 60, i % 60, duration, 201 + i, i % 8, 10000 + i, dialled,
                      i % 5);
        records.emplace_back(record);
    }
    return records;
}

// The typical records through one parser, in turn, as an import feeds them.
struct ParseRun {
    Template tpl = exchangeTemplate();
    std::vector<std::string> records = exchangeRecords();
    RecordParser parser{tpl, SystemFormats{}, 2026};
    char timeSeparator = ':';
    std::size_t next = 0;
    std::int64_t offset = 0;

    // Parses the next record into `sink`; returns it.
    const std::string& parseNext(CallRowSink& sink) {
        const std::string& record = records[next];
        parser.parse(record, timeSeparator, sink);
        offset += static_cast<std::int64_t>(record.size()) + 2;
        next = (next + 1) % records.size();
        return record;
    }
};

void finish(benchmark::State& state, std::size_t rows) {
    if (rows != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("records were dropped: the sample does not match the template");
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseRecord(benchmark::State& state) {
    ParseRun run;
    CountingSink sink;
    for (auto _ : state) run.parseNext(sink);
    benchmark::DoNotOptimize(sink.bytes());
    finish(state, sink.rows());
}
BENCHMARK(BM_ParseRecord);

// As an import's parsing thread does it: each row taken into a batch (the texts that are not
// pieces of the record copied), the batch handed on when full.
void BM_ParseIntoBatch(benchmark::State& state) {
    ParseRun run;
    RowBatch batch;
    std::size_t rows = 0;
    for (auto _ : state) {
        batch.setRecord(run.records[run.next], run.offset);
        run.parseNext(batch);
        if (batch.full()) {
            rows += batch.size();
            batch.clear();
        }
    }
    finish(state, rows + batch.size());
}
BENCHMARK(BM_ParseIntoBatch);

}  // namespace

BENCHMARK_MAIN();
