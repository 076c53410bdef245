/*
 * Writes summary lines as ';'-separated CSV through a BlockFile. A path belonging to the call
 * table is refused before anything is created. Each line's five fields are then joined and ended
 * with CR LF, and finishCsvFile settles the result.
 */
#include "output/summary_csv.h"

#include "output/block_file.h"

namespace velmora {

CsvResult writeSummaryCsv(const std::vector<SummaryLine>& lines, const std::string& path,
                          const std::string& tablePath) {
    if (!tablePath.empty() && isCallTableFile(tablePath, path)) {
        return {CsvStatus::NotCreated, lines.size(), "файл принадлежит таблице звонков"};
    }
    BlockFile file;
    if (!file.create(path)) return {CsvStatus::NotCreated, lines.size(), file.errorText()};
    for (const SummaryLine& line : lines) {
        for (const std::string* field :
             {&line.text, &line.calls, &line.duration, &line.cost, &line.share}) {
            if (field != &line.text) file.append(';');
            file.append(*field);
        }
        file.append("\r\n");
    }
    return finishCsvFile(file, path, lines.size());
}

}  // namespace velmora
