// The prefix file of the tariff tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/scratch_folder.h"
#include "tariff/prefix_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every prefix the list parser returns must be free of ';', the character that ends each
    // prefix in the list.
    for (const velmora::CCodes& prefix :
         velmora::parsePrefixList(velmora::fuzz::bytesOf(data, size)))
        if (prefix.code.find(';') != std::string::npos) std::abort();
    return 0;
}
