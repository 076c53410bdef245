#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbase/dbf_header.h"
#include "platform/error.h"
#include "platform/file.h"

namespace velmora {

/// Records rewritten in place did not all reach the file: those from `firstRecord` on keep
/// the bytes they had before, those before it hold their new bytes, and none is left half
/// old and half new.
class RewriteFailed : public EngineError {
public:
    RewriteFailed(const std::string& message, std::uint32_t firstRecord)
        : EngineError(message), m_firstRecord(firstRecord) {}
    /// The first record (1-based) whose new bytes are not in the file.
    std::uint32_t firstRecord() const { return m_firstRecord; }

private:
    std::uint32_t m_firstRecord;
};

/// The records of one open ".dbf" file. Reads go through a shared read-only mapping of the
/// file, so a million rows open at once and are never copied. Appends collect in memory and
/// are written in large blocks; after each block the header's count and date are made true,
/// so a crash loses at most the block being written. A full block is written by a thread of
/// its own while the next one fills, so that a long run of appends keeps two cores busy; a
/// write that fails is reported by the next append or flush, and the rows appended meanwhile
/// are lost with it (the message counts them). Nothing waits for the disk but flush() and
/// setProductionIndex(), the points that something else may count on. A file cut short by
/// another program while it is open is an EngineError at the next record read, never the end
/// of the process.
///
/// Rewrites of records in place collect in a block too: a run of records in file order (short
/// gaps are filled with the bytes the file holds) written with one positioned write when the
/// next rewrite falls elsewhere, when the block is full, and on flush() and close(), so
/// always before the index that may point at them. Why that is safe:
/// - A write the system refuses part-way (a full disk, an I/O error) says how far it got.
///   The record it cut is put back to its old bytes, which lie in space the file already
///   holds; the records before it keep their new bytes, the records after it their old ones,
///   and RewriteFailed says where the old ones begin.
/// - A kill during the write can leave any prefix of the block in the file, cut at a page
///   boundary, so one record may hold the start of its new bytes and the rest of its old
///   ones; a power cut before flush() has synced may keep any of the pages written since the
///   last flush(). A record's old and new bytes differ only in the fields the edit changed,
///   so such a record mixes old and new values of those fields and nothing else: no other
///   field, no other record. Writing each record on its own leaves the same mixes at the
///   same page boundaries; the block adds no other kind of damage. A caller that rewrites
///   fields which must never be mixed keeps them out of one block (flush() between).
class DbfFile {
public:
    DbfFile();
    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    /// Writes a new table with no rows at `path`, replacing any file there; its last update
    /// date is the header's.
    static void create(const std::string& path, const DbfHeader& header);

    /// Opens a table. The rows are the whole records the file holds, whatever the header's
    /// count says; a half-written last record is left out. Throws EngineError naming the file
    /// when it cannot be opened or is not a sound dBASE table; nothing is written then.
    void open(const std::string& path, bool writable);
    /// Writes what is pending (as flush()) and releases the file. A failed write still
    /// releases it, then throws.
    void close();
    /// Releases the file without writing anything, even what is pending.
    void discard();

    bool isOpen() const { return m_file.isOpen(); }
    bool isWritable() const { return m_writable; }
    const std::string& path() const { return m_path; }
    const DbfHeader& header() const { return m_header; }
    /// The last update date written with the record count from now on; the file's own until
    /// set.
    void setLastUpdate(const Date& date) { m_header.lastUpdate = date; }

    /// Whole records, the appended ones not yet written included.
    std::uint32_t recordCount() const { return m_stored + flightCount() + m_pendingCount; }
    /// Records written to the file; the others wait in memory for their block to be written.
    std::uint32_t writtenCount() const { return m_stored; }
    /// The bytes of record `number` (1-based), deletion flag first. The pointer stays valid
    /// until the next append, edit, flush or close.
    const char* record(std::uint32_t number) const;

    /// Records marked deleted, their flags read from the file in pieces, so that counting them
    /// never holds the whole table in memory. A file cut shorter meanwhile throws EngineError.
    std::uint32_t deletedCount() const;

    /// Maps every written record, so that the pointers record() gives stay put while the
    /// records are read one after another (until the next change).
    void mapAll() const;

    /// Adds a record (header().recordLength bytes) after the last one.
    void append(const char* bytes);
    /// Starts a record after the last one, in place in the block of appends, and returns its
    /// bytes (header().recordLength, all blanks) to be filled; a full block is written first.
    char* newRecord();
    /// As newRecord(), but the bytes are left as they are, for a caller that writes every one.
    char* startRecord();
    /// The bytes of the record newRecord() started (they move when the block is written out
    /// meanwhile, so ask again after a flush).
    char* openRecord() {
        return m_pending.data() + std::size_t{m_pendingCount} * m_header.recordLength;
    }
    /// Adds the record newRecord() started.
    void commitRecord();
    /// Drops the record newRecord() started.
    void cancelRecord() { m_recordOpen = false; }
    /// Replaces record `number` (in the block of rewrites, or among the pending appends).
    void rewrite(std::uint32_t number, const char* bytes);
    /// A safe point: writes the collected rewrites and appends, makes the header's count
    /// true and waits until everything written is on the disk. A failed rewrite throws
    /// RewriteFailed (see above). On a failed append the file keeps every record written
    /// before the failure, its header counts exactly those, and EngineError says how many
    /// records were not written.
    void flush();
    /// Cuts the table back to its first `count` records (appended ones not yet written
    /// included), ends the file with its end mark after them, makes the header count them and
    /// waits until that is on the disk. Nothing happens when it has no more than `count`.
    void truncate(std::uint32_t count);
    /// Sets or clears header byte 28 (a production index exists) in the file and waits until
    /// it is on the disk, so that it is there before anything written after it.
    void setProductionIndex(bool present);
    /// Throws EngineError when another program cut the file shorter while it was open.
    void checkNotCut() const;

private:
    struct Flight;
    struct BlockOutcome;

    std::uint32_t flightCount() const;
    void sendPending();
    void waitForFlight() const;
    void landFlight();
    BlockOutcome writeBlock(char* block, std::uint32_t count, std::uint32_t storedBefore);
    void settle(const BlockOutcome& outcome, std::uint32_t count);
    bool addToRewrites(std::uint32_t number);
    void flushRewrites();
    void flushAppends();
    void writeCount();
    void remap() const;
    void unmap() const;
    void requireWritable() const;
    void sync();
    std::uint64_t recordOffset(std::uint32_t number) const;
    /// Gives back the mapped pages far from `offset` once the reads have moved away.
    void keepResidentNear(std::uint64_t offset) const;
    [[noreturn]] void writeFailed() const;

    File m_file;
    std::string m_path;
    bool m_writable = false;
    DbfHeader m_header;
    /// Whole records in the file.
    std::uint32_t m_stored = 0;
    /// Whether the header's count differs from m_stored.
    bool m_countStale = false;
    /// Whether anything was written since the disk last caught up.
    bool m_unsynced = false;
    /// Whether what a killed run left past the rows has been cut in this session.
    bool m_tailCut = false;
    std::vector<char> m_pending;
    std::uint32_t m_pendingCount = 0;
    /// Whether newRecord() started a record, right after the pending ones.
    bool m_recordOpen = false;
    /// The block the writer thread is writing, between the stored records and the pending ones.
    mutable std::unique_ptr<Flight> m_flight;
    /// The block of rewrites: records m_rewriteFirst ... m_rewriteFirst + m_rewriteCount - 1.
    std::vector<char> m_rewrites;
    std::uint32_t m_rewriteFirst = 0;
    std::uint32_t m_rewriteCount = 0;
    /// The file's bytes under the block while it is written, to put back a record it cut.
    std::vector<char> m_overwritten;
    mutable FileMap m_map;
    mutable std::uint32_t m_mappedRecords = 0;
    /// Where the rows read were when the mapping was last trimmed (see keepResidentNear).
    mutable std::uint64_t m_residentAround = 0;
};

}  // namespace velmora
