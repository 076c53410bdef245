/*
 * Makes atomic file replacement report its failures only as EngineError.
 */
#include "dbase/file_io.h"

#include "platform/error.h"
#include "platform/text_file.h"

namespace velmora::dbf {

void replaceFile(const std::string& path, std::string_view bytes) {
    try {
        writeFileAtomically(path, bytes);
    } catch (const EngineError&) {
        throw;
    } catch (const Error& e) {
        throw EngineError(e.what());
    }
}

}  // namespace velmora::dbf
