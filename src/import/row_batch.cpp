/*
 * Collects parsed rows to hand from one thread to another and keeps every text they point to
 * alive. Texts inside the current record stay views into the held log block; other texts are
 * copied into chunks. clear() drops the rows and the held blocks but keeps the chunks for the next
 * batch.
 */
#include "import/row_batch.h"

#include <algorithm>
#include <cstring>

namespace velmora {
namespace {

constexpr std::size_t kChunkBytes = 64 << 10;

// Whether `text` lies inside `within`.
bool liesIn(std::string_view text, std::string_view within) {
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const auto from = reinterpret_cast<std::uintptr_t>(within.data());
    return begin >= from && begin + text.size() <= from + within.size();
}

}  // namespace

RowBatch::RowBatch() { m_rows.reserve(kCapacity); }

RowBatch::~RowBatch() = default;

void RowBatch::clear() {
    m_rows.clear();
    m_chunk = 0;
    m_used = 0;
    m_textBytes = 0;
    m_progress.clear();
    m_blocks.clear();
    end.reset();
}

std::string_view RowBatch::copy(std::string_view text) {
    if (text.empty()) return {};
    m_textBytes += text.size();
    // A text moves to the next chunk when it does not fit the rest of the current one. A chunk
    // kept from before is reused if it is big enough; otherwise it is replaced by one of
    // kChunkBytes, or of the text's size if that is larger.
    if (m_chunks.empty() || m_used + text.size() > m_chunks[m_chunk].size) {
        if (!m_chunks.empty()) ++m_chunk;
        m_used = 0;
        if (m_chunk == m_chunks.size()) m_chunks.emplace_back();
        Chunk& chunk = m_chunks[m_chunk];
        if (chunk.size < text.size()) {
            const std::size_t size = std::max(kChunkBytes, text.size());
            chunk = {std::make_unique_for_overwrite<char[]>(size), size};
        }
    }
    char* at = m_chunks[m_chunk].bytes.get() + m_used;
    std::memcpy(at, text.data(), text.size());
    m_used += text.size();
    return {at, text.size()};
}

void RowBatch::append(const CallRow& row) {
    // Made in place: a row built aside and copied in would be read back in wide loads right
    // after its narrow writes, which stalls the processor.
    Row& r = m_rows.emplace_back(m_recordStart, row);
    for (std::string_view& text : r.row.texts) {
        // An empty text is reset to a default view, so it points at nothing outside the batch.
        if (text.empty()) {
            text = {};
        } else if (!liesIn(text, m_record)) {
            text = copy(text);
        }
    }
}

}  // namespace velmora
