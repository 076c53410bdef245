// The phone code import text: read line by line, then imported into a phone code table of its
// own, whose unique tag keeps the first row of a code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "support/scratch_folder.h"
#include "tariff/phone_code_import.h"
#include "tariff/reference_data.h"

namespace {

velmora::Date fixedToday() { return velmora::Date{2003, 3, 20}; }

bool holds(const std::string& text, char c) { return text.find(c) != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = velmora::fuzz::bytesOf(data, size);
    const auto rows = velmora::parsePhoneCodes(bytes);
    const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    if (rows.size() > lines) std::abort();
    for (const velmora::PhoneCodeRow& row : rows) {
        if (row.code.size() > 20 || row.name.size() > 20 || row.zone.size() > 20) std::abort();
        if (holds(row.code, ';') || holds(row.name, ';') || holds(row.code, '\n') ||
            holds(row.name, '\n') || holds(row.zone, '\n'))
            std::abort();
    }

    // The whole import on small inputs: every row read is either in the table or a duplicate.
    if (size > 4096) return 0;
    static const velmora::fuzz::ScratchFolder scratch;
    velmora::ReferenceData reference({}, fixedToday);
    reference.setPaths({scratch.file("Codes.dbf"), scratch.file("Indexes.dbf"),
                        scratch.file("Country_Codes.txt")});
    try {
        const velmora::PhoneCodeImport done =
            velmora::importPhoneCodes(reference, bytes, [](int percent) {
                if (percent < 0 || percent > 100) std::abort();
            });
        if (done.rows + done.duplicates != rows.size()) std::abort();
        if (reference.phoneCodes().size() != done.rows) std::abort();
    } catch (const velmora::Error&) {
    }
    reference.close();
    return 0;
}
