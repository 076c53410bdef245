// A text of key=value lines (velmora-cli set-zones and write-table).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "substitution/pair_text.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const velmora::KeyValue& pair :
         velmora::parsePairText(velmora::fuzz::bytesOf(data, size))) {
        if (pair.key.find('=') != std::string::npos) std::abort();
        if (pair.key.find('\n') != std::string::npos || pair.value.find('\n') != std::string::npos)
            std::abort();
        // A pair held as one line by the editor splits back into itself.
        if (!(velmora::splitPairLine(velmora::pairLine(pair)) == pair)) std::abort();
    }
    return 0;
}
