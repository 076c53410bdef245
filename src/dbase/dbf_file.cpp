#include "dbase/dbf_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "dbase/file_io.h"
#include "platform/error.h"

namespace velmora {
namespace {

constexpr std::size_t kAppendBlockBytes = 4u << 20;
constexpr std::size_t kMaxHeaderBytes = 0x10000;
constexpr std::size_t kCountChunkBytes = 1u << 20;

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
    m_recordOpen = false;
    m_pending.clear();
    m_pending.shrink_to_fit();
}

const char* DbfFile::record(std::uint32_t number) const {
    checkNotCut();
    if (number > m_stored) {
        return m_pending.data() +
               static_cast<std::size_t>(number - m_stored - 1) * m_header.recordLength;
    }
    if (number > m_mappedRecords) remap();
    return m_map.data() + recordOffset(number);
}

std::uint32_t DbfFile::deletedCount() const {
    const std::size_t length = m_header.recordLength;
    std::vector<char> chunk(std::max<std::size_t>(kCountChunkBytes / length, 1) * length);
    const std::uint32_t perChunk = static_cast<std::uint32_t>(chunk.size() / length);
    std::uint32_t deleted = 0;
    for (std::uint32_t first = 1; first <= m_stored; first += perChunk) {
        const std::uint32_t n = std::min(perChunk, m_stored - first + 1);
        const std::size_t bytes = std::size_t{n} * length;
        if (m_file.readAt(chunk.data(), bytes, recordOffset(first)) != bytes) {
            if (m_file.error() != 0) {
                throw EngineError("Не удалось прочитать таблицу " + m_path + ": " +
                                  m_file.errorText());
            }
            throw EngineError("Таблица " + m_path +
                              " стала короче, пока была открыта: её изменила другая программа");
        }
        for (std::size_t r = 0; r < bytes; r += length) deleted += chunk[r] == dbf::kDeleted;
    }
    for (std::size_t r = 0; r < std::size_t{m_pendingCount} * length; r += length)
        deleted += m_pending[r] == dbf::kDeleted;
    return deleted;
}

void DbfFile::mapAll() const {
    if (m_mappedRecords < m_stored) remap();
}

void DbfFile::append(const char* bytes) {
    std::memcpy(newRecord(), bytes, m_header.recordLength);
    commitRecord();
}

char* DbfFile::newRecord() {
    requireWritable();
    m_recordOpen = false;
    const std::size_t length = m_header.recordLength;
    if (m_pending.empty()) {
        // One spare byte holds the end-of-file mark written after the block.
        m_pending.resize(std::max<std::size_t>(kAppendBlockBytes / length, 1) * length + 1);
    }
    if ((m_pendingCount + 1) * length >= m_pending.size()) flushAppends();
    char* bytes = m_pending.data() + m_pendingCount * length;
    std::memset(bytes, dbf::kLive, length);
    m_recordOpen = true;
    return bytes;
}

void DbfFile::commitRecord() {
    if (!m_recordOpen) throw EngineError("В таблице " + m_path + " не начата новая запись");
    m_recordOpen = false;
    ++m_pendingCount;
}

void DbfFile::rewrite(std::uint32_t number, const char* bytes) {
    requireWritable();
    const std::size_t length = m_header.recordLength;
    if (number > m_stored) {
        std::memcpy(m_pending.data() + (number - m_stored - 1) * length, bytes, length);
        return;
    }
    m_unsynced = true;
    if (m_file.writeAt(bytes, length, recordOffset(number)) != length) writeFailed();
}

void DbfFile::flush() {
    requireWritable();
    flushAppends();
    if (m_countStale) writeCount();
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
    // A record being filled follows the block and moves to its start once the block is out.
    std::vector<char> open;
    if (m_recordOpen) open.assign(m_pending.data() + bytes, m_pending.data() + bytes + length);
    struct Reopen {
        DbfFile& file;
        std::vector<char>& open;
        ~Reopen() {
            if (!open.empty()) std::memcpy(file.m_pending.data(), open.data(), open.size());
        }
    } reopen{*this, open};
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
