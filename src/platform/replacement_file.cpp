/*
 * Writes a new file under the name `path` plus ".tmp" and swaps it in place of `path`. The
 * constructor clears a stale temporary and creates a fresh one, writeAt fills it, and commit syncs
 * it, closes it, renames it over the path and syncs the folder. m_done means the temporary is no
 * longer ours to remove: it is set when creation fails, after fail() removes the file, and once
 * the rename is done. The destructor removes the temporary only while m_done is false, and writeAt
 * and commit throw once it is set.
 */
#include "platform/replacement_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/error.h"

namespace velmora {

ReplacementFile::ReplacementFile(std::string path)
    : m_path(std::move(path)), m_tmp(m_path + ".tmp") {
    std::error_code stale;
    // A failure to remove the stale file is ignored here; any error then shows when the new file
    // is created.
    std::filesystem::remove(m_tmp, stale);
    m_file = File::createNew(m_tmp);
    if (!m_file.isOpen()) {
        m_done = true;  // nothing of ours to remove
        throw Error("Не удалось записать файл " + m_path + ": " + m_file.errorText());
    }
}

ReplacementFile::~ReplacementFile() {
    if (m_done) return;
    m_file.close();
    std::error_code ignored;
    std::filesystem::remove(m_tmp, ignored);
}

// Closes and removes the temporary before throwing, so a failed write or commit leaves the file at
// `path` untouched; m_done keeps the destructor from removing it a second time.
void ReplacementFile::fail(const std::string& reason) {
    m_file.close();
    std::error_code ignored;
    std::filesystem::remove(m_tmp, ignored);
    m_done = true;
    throw Error("Не удалось записать файл " + m_path + ": " + reason);
}

void ReplacementFile::writeAt(const char* data, std::size_t size, std::uint64_t offset) {
    if (m_done) throw Error("Не удалось записать файл " + m_path);
    if (m_file.writeAt(data, size, offset) != size) fail(m_file.errorText());
}

// Does nothing after a failure or a commit, when there is no open temporary left.
void ReplacementFile::startWriteback(std::uint64_t offset, std::uint64_t size) {
    if (!m_done) m_file.startWriteback(offset, size);
}

void ReplacementFile::commit() {
    if (m_done) throw Error("Не удалось записать файл " + m_path);
    if (!m_file.sync() || !m_file.close()) fail(m_file.errorText());
    if (std::rename(m_tmp.c_str(), m_path.c_str()) != 0) fail(systemErrorText(errno));
    // Set before the folder sync because m_tmp is now the target itself: if the sync throws, the
    // destructor must not remove it.
    m_done = true;
    // Without this the rename itself may not survive a crash, and the old file comes back.
    if (!syncFolder(std::filesystem::path(m_path).parent_path().string())) {
        throw Error("Не удалось записать файл " + m_path + ": " + systemErrorText(errno));
    }
}

}  // namespace velmora
