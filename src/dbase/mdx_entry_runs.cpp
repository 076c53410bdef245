/*
 * Collects the index entries of one tag in a memory run and, once its bytes reach the budget,
 * writes that run sorted to a scratch file as groups, each a key, a 32-bit count and that many
 * 32-bit record numbers. A Reader streams one spilled run back through a buffer and drops each
 * group's records above the run's limit. Because of that limit, truncate can cut off late records
 * without rewriting the file. sources() builds a fresh Reader for each run and adds the sorted
 * memory run, for mergeEntries to consume. The Readers live in m_readers until the next sources()
 * or clear().
 */
#include "dbase/mdx_entry_runs.h"

#include <algorithm>
#include <cstring>

#include "platform/error.h"

namespace velmora::mdx {
namespace {

// 256 KiB: the most a Reader reads at once and the size of spill's write batch. A single item at
// least this large skips the batch.
constexpr std::size_t kIoBytes = 256 << 10;
// 16384 records: the most read of one group at a time, so a key held by millions of records needs
// no buffer that large. Each chunk goes out as a group of its own.
constexpr std::size_t kChunkRecords = 16 << 10;

}  // namespace

// --- SpillFile ---

SpillFile::SpillFile(std::string folder) : m_folder(std::move(folder)) {}

void SpillFile::failed(const File& file) const {
    throw EngineError("Не удалось записать временный файл индекса в папке " + m_folder + ": " +
                      file.errorText());
}

// The file is created only at the first append, so a tag that never spills makes no file. Writes
// go at m_size rather than the physical end, so after clear() writing starts again at 0. The start
// is returned: after 1000 bytes, appending 24 returns 1000 and m_size becomes 1024.
std::uint64_t SpillFile::append(const char* data, std::size_t size) {
    if (!m_file.isOpen()) {
        m_file = File::createTemporary(m_folder);
        if (!m_file.isOpen()) failed(m_file);
    }
    const std::uint64_t at = m_size;
    if (m_file.writeAt(data, size, at) != size) failed(m_file);
    // Advanced only after a full write, since a short write throws first and leaves m_size as it
    // was.
    m_size += size;
    return at;
}

void SpillFile::read(char* data, std::size_t size, std::uint64_t offset) const {
    if (m_file.readAt(data, size, offset) != size) {
        throw EngineError("Не удалось прочитать временный файл индекса в папке " + m_folder);
    }
}

// Offsets handed out before this no longer refer to any data, so no run recorded earlier may be
// read afterwards.
void SpillFile::clear() {
    if (m_file.isOpen() && m_size > 0) m_file.truncate(0);
    m_size = 0;
}

// --- A spilled run read back ---

// The groups of one spilled run, read in large pieces, without the records past its limit.
class EntryRuns::Reader : public EntrySource {
public:
    Reader(const SpillFile& spill, const Spilled& run, std::size_t keyLength)
        : m_spill(spill),
          m_pos(run.offset),
          m_end(run.offset + run.bytes),
          m_limit(run.limit),
          m_keyBuffer(keyLength, '\0') {
        // m_key views m_keyBuffer, whose size never changes, so key() stays valid while take()
        // overwrites its bytes for each group.
        m_key = m_keyBuffer;
    }

    // Opens a group when none is open by reading its key and count, then hands out at most
    // kChunkRecords of its records. The run ends only when the buffer is drained and no unread
    // bytes remain.
    bool next() override {
        for (;;) {
            if (m_left == 0) {
                if (m_bufferPos == m_buffer.size() && m_pos >= m_end) return false;
                take(m_keyBuffer.data(), m_keyBuffer.size());
                // The count is copied raw in host byte order, exactly as spill wrote it.
                take(reinterpret_cast<char*>(&m_left), 4);
            }
            const std::uint32_t n = std::min<std::uint32_t>(m_left, kChunkRecords);
            m_chunk.resize(n);
            take(reinterpret_cast<char*>(m_chunk.data()), n * 4u);
            m_left -= n;
            // Records of a group ascend, so upper_bound counts those at or below m_limit. With
            // limit 500 and chunk [480, 495, 510, 520], kept is 2 and the group's unread records
            // are skipped.
            const auto kept = static_cast<std::size_t>(
                std::upper_bound(m_chunk.begin(), m_chunk.end(), m_limit) - m_chunk.begin());
            if (kept < n) {  // the rest of the group lies past the limit too
                skip(m_left * 4ull);
                m_left = 0;
            }
            // A chunk with nothing kept is not handed out, because callers read records().back().
            if (kept == 0) continue;
            m_records = {m_chunk.data(), kept};
            return true;
        }
    }

private:
    // May call fill several times for one item. A run that ends inside an item makes fill throw
    // instead of returning partial bytes.
    void take(char* out, std::size_t size) {
        while (size > 0) {
            if (m_bufferPos == m_buffer.size()) fill();
            const std::size_t n = std::min(size, m_buffer.size() - m_bufferPos);
            std::memcpy(out, m_buffer.data() + m_bufferPos, n);
            m_bufferPos += n;
            out += n;
            size -= n;
        }
    }

    // Uses up what the buffer holds, then moves m_pos past the rest without reading it. Skipping
    // 400 with 100 bytes buffered advances m_pos by 300.
    void skip(std::uint64_t size) {
        const std::uint64_t inBuffer = std::min<std::uint64_t>(size, m_buffer.size() - m_bufferPos);
        m_bufferPos += static_cast<std::size_t>(inBuffer);
        m_pos += size - inBuffer;
    }

    // Never reads past m_end. Nothing left to read while take still wants bytes means the run is
    // cut short.
    void fill() {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kIoBytes, m_end - m_pos));
        if (n == 0) throw EngineError("Временный файл индекса повреждён");
        m_buffer.resize(n);
        m_spill.read(m_buffer.data(), n, m_pos);
        m_pos += n;
        m_bufferPos = 0;
    }

    const SpillFile& m_spill;
    std::uint64_t m_pos;  ///< of the next byte not yet in the buffer
    // End of the run in the scratch file, one past its last byte.
    std::uint64_t m_end;
    std::uint32_t m_limit;
    std::string m_keyBuffer;
    std::uint32_t m_left = 0;  ///< records of the current group still to read
    std::vector<char> m_buffer;
    std::size_t m_bufferPos = 0;
    // m_records spans this, so a group's records stay valid only until the next next().
    std::vector<std::uint32_t> m_chunk;
};

// --- EntryRuns ---

EntryRuns::EntryRuns(int keyLength, std::size_t memoryBudget, SpillFile& spill)
    : m_keyLength(static_cast<std::size_t>(keyLength)),
      m_budget(memoryBudget),
      m_spill(spill),
      m_memory(m_keyLength) {
    m_memory.reserve(m_budget / 12);
}

EntryRuns::~EntryRuns() = default;

void EntryRuns::add(std::string_view key, std::uint32_t recno) {
    // A full run goes out before the entry comes in, so that a failed spill adds nothing.
    if (m_memory.bytes() >= m_budget) spill();
    m_memory.add(key, recno);
}

// Run counts are those after any truncate, not those spilled.
std::uint64_t EntryRuns::size() const {
    std::uint64_t n = m_memory.entries();
    for (const Spilled& run : m_spilled) n += run.entries;
    return n;
}

std::uint32_t EntryRuns::highest() const {
    std::uint32_t h = m_memory.highest();
    for (const Spilled& run : m_spilled) h = std::max(h, run.highest);
    return h;
}

// Runs that start past count are dropped whole, and runs that end at or below it are left alone.
// The others get their limit lowered, never raised, and are read once to recount them. A run
// holding records 100..900 cut at 500 keeps limit 500 and the entries of records 100..500.
void EntryRuns::truncate(std::uint32_t count) {
    m_memory.truncate(count);
    std::erase_if(m_spilled, [&](const Spilled& run) { return run.lowest > count; });
    for (Spilled& run : m_spilled) {
        if (run.highest <= count) continue;
        // The run is read once to learn what it keeps.
        run.limit = std::min(run.limit, count);
        Reader reader(m_spill, run, m_keyLength);
        run.entries = 0;
        run.highest = 0;
        while (reader.next()) {
            run.entries += reader.records().size();
            // back() is the group's highest record since records ascend, and next() never hands
            // out an empty group.
            run.highest = std::max(run.highest, reader.records().back());
        }
    }
}

// Readers from an earlier sources() are destroyed here, so those pointers must not be used after
// this. The scratch file's bytes are not released.
void EntryRuns::clear() {
    m_readers.clear();
    m_memory.clear();
    m_spilled.clear();
}

// Takes lowest, highest and the entry count from the memory run before writing it. Items go into a
// batch, which is flushed when full. The memory run is cleared only after the run is written and
// recorded, so a write that throws leaves its entries in memory.
void EntryRuns::spill() {
    Spilled run;
    run.lowest = m_memory.lowest();
    run.highest = m_memory.highest();
    run.entries = m_memory.entries();
    // Starts at the largest value so the first append's offset wins the min.
    run.offset = UINT64_MAX;
    std::vector<char> out;
    out.reserve(kIoBytes);
    const auto append = [&](const char* data, std::size_t size) {
        const std::uint64_t at = m_spill.append(data, size);
        run.offset = std::min(run.offset, at);
        run.bytes += size;
    };
    const auto put = [&](const void* data, std::size_t size) {
        const char* bytes = static_cast<const char*>(data);
        // Flushes first when this item would overflow the batch: with 262140 bytes pending, an
        // 8-byte item flushes them.
        if (out.size() + size > kIoBytes) {
            append(out.data(), out.size());
            out.clear();
        }
        // Written after the flush above, so the bytes stay in order.
        if (size >= kIoBytes) {
            append(bytes, size);  // the records of a key held by many
        } else {
            out.insert(out.end(), bytes, bytes + size);
        }
    };
    EntrySource& sorted = m_memory.sorted();
    while (sorted.next()) {
        const auto n = static_cast<std::uint32_t>(sorted.records().size());
        put(sorted.key().data(), m_keyLength);
        put(&n, 4);
        put(sorted.records().data(), n * 4u);
    }
    if (!out.empty()) append(out.data(), out.size());
    m_spilled.push_back(run);
    m_memory.clear();
}

// Fresh Readers start at the beginning of their runs. mergeEntries breaks key ties by position,
// and each run holds later records than the one before, so equal keys keep record order.
std::vector<EntrySource*> EntryRuns::sources() {
    m_readers.clear();
    std::vector<EntrySource*> sources;
    for (const Spilled& run : m_spilled) {
        if (run.entries == 0) continue;
        m_readers.push_back(std::make_unique<Reader>(m_spill, run, m_keyLength));
        sources.push_back(m_readers.back().get());
    }
    if (m_memory.entries() > 0) sources.push_back(&m_memory.sorted());
    return sources;
}

}  // namespace velmora::mdx
