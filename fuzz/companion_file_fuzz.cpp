// Companion files (".prm"): the whole text as the update reads it, and the template copy as
// opening a call database reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "import/companion_file.h"
#include "platform/error.h"
#include "support/scratch_folder.h"
#include "templates/template_file.h"

namespace {

bool sameCompanion(const velmora::CompanionFile& a, const velmora::CompanionFile& b) {
    return a.templateBlock == b.templateBlock && a.logPath == b.logPath &&
           a.creationTime.low == b.creationTime.low && a.creationTime.high == b.creationTime.high &&
           a.nextOffset == b.nextOffset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velmora::fuzz::bytesOf(data, size);
    try {
        const velmora::CompanionFile companion = velmora::readCompanion(text);
        // An update rewrites the file from what it read; the next update must read the same.
        if (!sameCompanion(velmora::readCompanion(velmora::companionText(companion)), companion))
            std::abort();
    } catch (const velmora::Error&) {
    }
    try {
        velmora::readTemplateText(velmora::companionTemplate(text));
    } catch (const velmora::Error&) {
    }
    return 0;
}
