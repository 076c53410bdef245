#include "import/row_batch.h"

namespace velmora {

RowBatch::RowBatch() { m_rows.reserve(kCapacity); }

void RowBatch::clear() {
    m_rows.clear();
    m_text.clear();
    m_progress.clear();
    end.reset();
}

void RowBatch::append(const CallRow& row) {
    Row& r = m_rows.emplace_back();
    r.recordStart = m_recordStart;
    r.date = row.date;
    // Most texts are pieces of the record: one copy of it serves them all.
    const auto recordAt = static_cast<std::uint32_t>(m_text.size());
    m_text.append(m_record);
    const auto recordBegin = reinterpret_cast<std::uintptr_t>(m_record.data());
    const std::uintptr_t recordEnd = recordBegin + m_record.size();
    for (std::size_t c = 0; c < callColumnCount; ++c) {
        const std::string_view text = row.texts[c];
        const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
        const auto length = static_cast<std::uint32_t>(text.size());
        if (begin >= recordBegin && begin + text.size() <= recordEnd) {
            r.texts[c] = {recordAt + static_cast<std::uint32_t>(begin - recordBegin), length};
        } else {
            r.texts[c] = {static_cast<std::uint32_t>(m_text.size()), length};
            m_text.append(text);
        }
    }
}

CallRow RowBatch::row(std::size_t i) const {
    const Row& r = m_rows[i];
    CallRow row;
    row.date = r.date;
    for (std::size_t c = 0; c < callColumnCount; ++c)
        row.texts[c] = std::string_view(m_text).substr(r.texts[c].first, r.texts[c].second);
    return row;
}

}  // namespace velmora
