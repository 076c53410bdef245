#include "dbase/dbf_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dbase/file_io.h"
#include "platform/error.h"

namespace velmora {
namespace {

constexpr std::size_t kAppendBlockBytes = 4u << 20;
constexpr std::size_t kRewriteBlockBytes = 4u << 20;
// Records between two rewrites that a block takes in with their own bytes, rather than
// being written in two pieces: a filter that shows one call in ten still gets large blocks.
constexpr std::size_t kRewriteGapBytes = 64u << 10;
constexpr std::size_t kMaxHeaderBytes = 0x10000;

}  // namespace

DbfFile::~DbfFile() {
    try {
        close();
    } catch (...) {
        // Nothing can report it here; close() releases the file before throwing.
    }
}

void DbfFile::create(const std::string& path, const DbfHeader& header) {
    DbfHeader h = header;
    h.recordCount = 0;
    dbf::replaceFile(path, dbf::encodeHeader(h) + dbf::kEndOfFile);
}

void DbfFile::open(const std::string& path, bool writable) {
    close();
    File file = writable ? File::openForWriting(path) : File::openForReading(path);
    if (!file.isOpen()) {
        if (file.notFound()) throw EngineError("Таблица " + path + " не найдена");
        throw EngineError("Не удалось открыть таблицу " + path +
                          (writable ? " для записи: " : ": ") + file.errorText());
    }
    if (!file.isRegular()) throw EngineError("Файл " + path + " не является таблицей dBASE");
    const std::int64_t fileSize = file.size();
    if (fileSize < 0) {
        throw EngineError("Не удалось прочитать таблицу " + path + ": " + file.errorText());
    }
    const auto size = static_cast<std::uint64_t>(fileSize);
    std::string head(std::min<std::uint64_t>(size, kMaxHeaderBytes), '\0');
    if (file.readAt(head.data(), head.size(), 0) != head.size()) {
        throw EngineError("Не удалось прочитать таблицу " + path + ": " + file.errorText());
    }
    DbfHeader header = dbf::parseHeader(head, size, path);

    m_file = std::move(file);
    m_path = path;
    m_writable = writable;
    m_header = std::move(header);
    m_pendingCount = 0;
    // The rows are the whole records in the file. Records past the header's count are
    // taken while they start with a deletion flag: they were written by a run that stopped
    // before it could update the count.
    const std::uint64_t whole = (size - m_header.headerLength) / m_header.recordLength;
    m_stored = static_cast<std::uint32_t>(std::min<std::uint64_t>(whole, UINT32_MAX));
    try {
        remap();
    } catch (...) {
        discard();
        throw;
    }
    std::uint32_t rows = std::min(m_stored, m_header.recordCount);
    while (rows < m_stored) {
        const char flag = m_map.data()[recordOffset(rows + 1)];
        if (flag != dbf::kLive && flag != dbf::kDeleted) break;
        ++rows;
    }
    m_stored = rows;
    m_mappedRecords = rows;
    m_countStale = m_stored != m_header.recordCount;
}

void DbfFile::close() {
    if (!m_file.isOpen()) return;
    std::exception_ptr failure;
    if (m_writable) {
        try {
            flush();
        } catch (const Error&) {
            failure = std::current_exception();
        }
    }
    discard();
    if (failure) std::rethrow_exception(failure);
}

void DbfFile::discard() {
    if (!m_file.isOpen()) return;
    unmap();
    m_file.close();
    m_writable = false;
    m_unsynced = false;
    m_tailCut = false;
    m_stored = 0;
    m_pendingCount = 0;
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_rewriteCount = 0;
    m_rewrites.clear();
    m_rewrites.shrink_to_fit();
    m_overwritten.clear();
    m_overwritten.shrink_to_fit();
}

const char* DbfFile::record(std::uint32_t number) const {
    checkNotCut();
    if (number > m_stored) {
        return m_pending.data() +
               static_cast<std::size_t>(number - m_stored - 1) * m_header.recordLength;
    }
    if (number - m_rewriteFirst < m_rewriteCount) {
        return m_rewrites.data() +
               static_cast<std::size_t>(number - m_rewriteFirst) * m_header.recordLength;
    }
    if (number > m_mappedRecords) remap();
    const std::uint64_t offset = recordOffset(number);
    keepResidentNear(offset);
    return m_map.data() + offset;
}

void DbfFile::keepResidentNear(std::uint64_t offset) const {
    // A scan through a table would keep every page it read, the whole table by its end. Reads
    // stay within a window either side of m_residentAround until one moves past it; then the
    // pages of that old window not in the new one are given back.
    constexpr std::uint64_t kWindow = 8u << 20;
    const std::uint64_t old = m_residentAround;
    if ((offset > old ? offset - old : old - offset) < kWindow) return;
    m_residentAround = offset;
    const std::uint64_t oldBegin = old > kWindow ? old - kWindow : 0;
    const std::uint64_t newBegin = offset > kWindow ? offset - kWindow : 0;
    if (offset > old) {
        m_map.release(oldBegin, std::min(old + kWindow, newBegin));
    } else {
        m_map.release(std::max(oldBegin, offset + kWindow), old + kWindow);
    }
}

void DbfFile::mapAll() const {
    if (m_mappedRecords < m_stored) remap();
}

void DbfFile::append(const char* bytes) {
    requireWritable();
    const std::size_t length = m_header.recordLength;
    if (m_pending.empty()) {
        // One spare byte holds the end-of-file mark written after the block.
        m_pending.resize(std::max<std::size_t>(kAppendBlockBytes / length, 1) * length + 1);
    }
    if ((m_pendingCount + 1) * length >= m_pending.size()) flushAppends();
    std::memcpy(m_pending.data() + m_pendingCount * length, bytes, length);
    ++m_pendingCount;
}

void DbfFile::rewrite(std::uint32_t number, const char* bytes) {
    requireWritable();
    const std::size_t length = m_header.recordLength;
    if (number > m_stored) {
        std::memcpy(m_pending.data() + (number - m_stored - 1) * length, bytes, length);
        return;
    }
    if (!addToRewrites(number)) {
        flushRewrites();
        if (m_rewrites.empty()) {
            m_rewrites.resize(std::max<std::size_t>(kRewriteBlockBytes / length, 1) * length);
        }
        m_rewriteFirst = number;
        m_rewriteCount = 1;
    }
    std::memcpy(m_rewrites.data() + (number - m_rewriteFirst) * length, bytes, length);
}

// Makes room for record `number` in the block of rewrites: it is in the block already, or
// follows it closely enough to join it with the records between. False when it cannot join.
bool DbfFile::addToRewrites(std::uint32_t number) {
    if (m_rewriteCount == 0 || number < m_rewriteFirst) return false;
    const std::uint32_t end = m_rewriteFirst + m_rewriteCount;
    if (number < end) return true;
    const std::size_t length = m_header.recordLength;
    if (static_cast<std::size_t>(number - end) * length > kRewriteGapBytes ||
        static_cast<std::size_t>(number - m_rewriteFirst + 1) * length > m_rewrites.size()) {
        return false;
    }
    if (number > m_mappedRecords) remap();
    std::memcpy(m_rewrites.data() + static_cast<std::size_t>(m_rewriteCount) * length,
                m_map.data() + recordOffset(end), static_cast<std::size_t>(number - end) * length);
    m_rewriteCount = number - m_rewriteFirst + 1;
    return true;
}

void DbfFile::flushRewrites() {
    if (m_rewriteCount == 0) return;
    const std::size_t length = m_header.recordLength;
    const std::size_t bytes = static_cast<std::size_t>(m_rewriteCount) * length;
    const std::uint32_t first = m_rewriteFirst;
    const std::uint32_t last = first + m_rewriteCount - 1;
    const std::uint64_t start = recordOffset(first);
    m_rewriteCount = 0;
    if (last > m_mappedRecords) remap();
    m_overwritten.assign(m_map.data() + start, m_map.data() + start + bytes);
    m_unsynced = true;
    const std::size_t written = m_file.writeAt(m_rewrites.data(), bytes, start);
    if (written == bytes) return;
    const int error = m_file.error();
    const auto whole = static_cast<std::uint32_t>(written / length);
    const std::size_t cut = written % length;
    std::string restored;
    if (cut != 0) {
        const std::uint64_t at = start + static_cast<std::uint64_t>(whole) * length;
        if (m_file.writeAt(m_overwritten.data() + static_cast<std::size_t>(whole) * length, cut,
                           at) != cut) {
            restored = "; запись " + std::to_string(first + whole) +
                       " могла остаться записанной частично: " + m_file.errorText();
        }
    }
    throw RewriteFailed("Не удалось записать таблицу " + m_path + ": " + systemErrorText(error) +
                            "; не записаны изменения записей начиная с " +
                            std::to_string(first + whole) + restored,
                        first + whole);
}

void DbfFile::flush() {
    requireWritable();
    flushRewrites();
    flushAppends();
    if (m_countStale) writeCount();
    sync();
}

void DbfFile::truncate(std::uint32_t count) {
    requireWritable();
    if (count >= recordCount()) return;
    if (count >= m_stored) {
        m_pendingCount = count - m_stored;
        return;
    }
    m_pendingCount = 0;
    // Rewrites waiting in their block would land past the new end later.
    flushRewrites();
    unmap();
    const std::uint64_t end = recordOffset(count + 1);
    m_unsynced = true;
    if (!m_file.truncate(end) || m_file.writeAt(&dbf::kEndOfFile, 1, end) != 1) writeFailed();
    m_stored = count;
    m_tailCut = true;
    writeCount();
    sync();
}

void DbfFile::setProductionIndex(bool present) {
    requireWritable();
    const char flag = present ? 1 : 0;
    m_unsynced = true;
    if (m_file.writeAt(&flag, 1, dbf::kIndexFlagOffset) != 1) writeFailed();
    m_header.productionIndex = present;
    sync();
}

void DbfFile::checkNotCut() const {
    if (m_map.truncated()) {
        throw EngineError("Таблица " + m_path +
                          " стала короче, пока была открыта: её изменила другая программа");
    }
}

void DbfFile::sync() {
    if (!m_unsynced) return;
    if (!m_file.sync()) writeFailed();
    m_unsynced = false;
}

void DbfFile::flushAppends() {
    if (m_pendingCount == 0) return;
    const std::size_t length = m_header.recordLength;
    const std::size_t bytes = m_pendingCount * length;
    m_pending[bytes] = dbf::kEndOfFile;
    const std::uint64_t start = recordOffset(m_stored + 1);
    m_unsynced = true;
    // The block goes in with an end mark in place of its first record's flag, which is
    // written once the whole block is in: a run killed halfway leaves a file whose readers
    // stop before the half-written rows (dbfread reads up to the end mark, not the count).
    const char firstFlag = std::exchange(m_pending[0], dbf::kEndOfFile);
    const std::size_t written = m_file.writeAt(m_pending.data(), bytes + 1, start);
    int error = m_file.error();
    auto whole = static_cast<std::uint32_t>(std::min(written, bytes) / length);
    if (whole > 0 && m_file.writeAt(&firstFlag, 1, start) != 1) {
        error = m_file.error();
        whole = 0;
    }
    const std::uint32_t lost = m_pendingCount - whole;
    m_stored += whole;
    m_pendingCount = 0;
    m_countStale = true;
    if (lost == 0) {
        cutTail();
        writeCount();
        return;
    }
    // Cut the part of a record the failed write left, so the file ends with whole records
    // and its end mark again, and count what did reach the disk.
    const std::uint64_t end = recordOffset(m_stored + 1);
    if (m_file.truncate(end)) m_file.writeAt(&dbf::kEndOfFile, 1, end);
    try {
        writeCount();
    } catch (const Error&) {
    }
    throw EngineError("Не удалось записать таблицу " + m_path + ": " + systemErrorText(error) +
                      "; не записано строк: " + std::to_string(lost));
}

void DbfFile::cutTail() {
    // Bytes past the end mark are what a killed run left of a block it never finished;
    // the first block of a session writes over them, and the rest goes.
    if (m_tailCut) return;
    m_tailCut = true;
    const std::uint64_t end = recordOffset(m_stored + 1) + 1;
    const std::int64_t size = m_file.size();
    if (size > 0 && static_cast<std::uint64_t>(size) > end) m_file.truncate(end);
}

void DbfFile::writeCount() {
    const std::string bytes = dbf::encodeDateAndCount(m_header.lastUpdate, m_stored);
    m_unsynced = true;
    if (m_file.writeAt(bytes.data(), bytes.size(), dbf::kDateOffset) != bytes.size()) {
        writeFailed();
    }
    m_header.recordCount = m_stored;
    m_countStale = false;
}

void DbfFile::remap() const {
    checkNotCut();
    unmap();
    if (!m_map.map(m_file, recordOffset(m_stored + 1))) {
        throw EngineError("Не удалось прочитать таблицу " + m_path + ": " + m_file.errorText());
    }
    m_mappedRecords = m_stored;
}

void DbfFile::unmap() const {
    m_map.unmap();
    m_mappedRecords = 0;
}

void DbfFile::requireWritable() const {
    if (!m_file.isOpen() || !m_writable) {
        throw EngineError("Таблица " + m_path + " открыта только для чтения");
    }
}

std::uint64_t DbfFile::recordOffset(std::uint32_t number) const {
    return m_header.headerLength + static_cast<std::uint64_t>(number - 1) * m_header.recordLength;
}

void DbfFile::writeFailed() const {
    throw EngineError("Не удалось записать таблицу " + m_path + ": " + m_file.errorText());
}

}  // namespace velmora
