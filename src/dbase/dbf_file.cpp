#include "dbase/dbf_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dbase/file_io.h"
#include "platform/error.h"

namespace velmora {
namespace {

constexpr std::size_t kAppendBlockBytes = 4u << 20;
constexpr std::size_t kMaxHeaderBytes = 0x10000;

}  // namespace

DbfFile::~DbfFile() {
    try {
        close();
    } catch (const Error&) {
        // Nothing can report it here; close() releases the file before throwing.
    }
}

void DbfFile::create(const std::string& path, const DbfHeader& header) {
    DbfHeader h = header;
    h.recordCount = 0;
    h.lastUpdate = today();
    dbf::replaceFile(path, dbf::encodeHeader(h) + dbf::kEndOfFile);
}

void DbfFile::open(const std::string& path, bool writable) {
    close();
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) throw EngineError("Таблица " + path + " не найдена");
        throw EngineError("Не удалось открыть таблицу " + path +
                          (writable ? " для записи: " : ": ") + dbf::errorText(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EngineError("Файл " + path + " не является таблицей dBASE");
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    std::string head(std::min<std::uint64_t>(size, kMaxHeaderBytes), '\0');
    if (dbf::readAt(fd, head.data(), head.size(), 0) != static_cast<long long>(head.size())) {
        const int error = errno;
        ::close(fd);
        throw EngineError("Не удалось прочитать таблицу " + path + ": " + dbf::errorText(error));
    }
    DbfHeader header;
    try {
        header = dbf::parseHeader(head, size, path);
    } catch (...) {
        ::close(fd);
        throw;
    }

    m_fd = fd;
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
        const char flag = m_map[recordOffset(rows + 1)];
        if (flag != dbf::kLive && flag != dbf::kDeleted) break;
        ++rows;
    }
    m_stored = rows;
    m_mappedRecords = rows;
    m_countStale = m_stored != m_header.recordCount;
}

void DbfFile::close() {
    if (m_fd < 0) return;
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
    if (m_fd < 0) return;
    unmap();
    ::close(m_fd);
    m_fd = -1;
    m_writable = false;
    m_stored = 0;
    m_pendingCount = 0;
    m_pending.clear();
    m_pending.shrink_to_fit();
}

const char* DbfFile::record(std::uint32_t number) const {
    if (number > m_stored) {
        return m_pending.data() +
               static_cast<std::size_t>(number - m_stored - 1) * m_header.recordLength;
    }
    if (number > m_mappedRecords) remap();
    return m_map + recordOffset(number);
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
    int error = 0;
    if (dbf::writeAt(m_fd, bytes, length, recordOffset(number), error) != length) {
        writeFailed(error, "");
    }
}

void DbfFile::flush() {
    requireWritable();
    flushAppends();
    if (m_countStale) writeCount();
}

void DbfFile::setProductionIndex(bool present) {
    requireWritable();
    const char flag = present ? 1 : 0;
    int error = 0;
    if (dbf::writeAt(m_fd, &flag, 1, dbf::kIndexFlagOffset, error) != 1) writeFailed(error, "");
    m_header.productionIndex = present;
}

void DbfFile::flushAppends() {
    if (m_pendingCount == 0) return;
    const std::size_t length = m_header.recordLength;
    const std::size_t bytes = m_pendingCount * length;
    m_pending[bytes] = dbf::kEndOfFile;
    int error = 0;
    const std::uint64_t start = recordOffset(m_stored + 1);
    const std::size_t written = dbf::writeAt(m_fd, m_pending.data(), bytes + 1, start, error);
    const std::uint32_t whole = static_cast<std::uint32_t>(std::min(written, bytes) / length);
    const std::uint32_t lost = m_pendingCount - whole;
    m_stored += whole;
    m_pendingCount = 0;
    m_countStale = true;
    if (lost == 0) {
        writeCount();
        return;
    }
    // Cut the part of a record the failed write left, so the file ends with whole records
    // and its end mark again, and count what did reach the disk.
    const std::uint64_t end = recordOffset(m_stored + 1);
    if (::ftruncate(m_fd, static_cast<off_t>(end)) == 0) {
        int ignored = 0;
        dbf::writeAt(m_fd, &dbf::kEndOfFile, 1, end, ignored);
    }
    try {
        writeCount();
    } catch (const Error&) {
    }
    writeFailed(error, "; не записано строк: " + std::to_string(lost));
}

void DbfFile::writeCount() {
    const std::string bytes = dbf::encodeDateAndCount(today(), m_stored);
    int error = 0;
    if (dbf::writeAt(m_fd, bytes.data(), bytes.size(), dbf::kDateOffset, error) != bytes.size()) {
        writeFailed(error, "");
    }
    m_header.recordCount = m_stored;
    m_countStale = false;
}

void DbfFile::remap() const {
    unmap();
    const std::size_t length = recordOffset(m_stored + 1);
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) {
        const int error = errno;
        throw EngineError("Не удалось прочитать таблицу " + m_path + ": " + dbf::errorText(error));
    }
    m_map = static_cast<const char*>(p);
    m_mapLength = length;
    m_mappedRecords = m_stored;
}

void DbfFile::unmap() const {
    if (m_map) ::munmap(const_cast<char*>(m_map), m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
    m_mappedRecords = 0;
}

void DbfFile::requireWritable() const {
    if (m_fd < 0 || !m_writable) {
        throw EngineError("Таблица " + m_path + " открыта только для чтения");
    }
}

std::uint64_t DbfFile::recordOffset(std::uint32_t number) const {
    return m_header.headerLength + static_cast<std::uint64_t>(number - 1) * m_header.recordLength;
}

void DbfFile::writeFailed(int error, const std::string& detail) const {
    throw EngineError("Не удалось записать таблицу " + m_path + ": " + dbf::errorText(error) +
                      detail);
}

}  // namespace velmora
