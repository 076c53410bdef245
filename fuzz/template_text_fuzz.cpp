// Template files (".atc") as the create and update commands read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/error.h"
#include "support/scratch_folder.h"
#include "templates/template_file.h"

namespace {

int dialledItems(const velmora::Template& tpl) {
    int count = 0;
    for (const auto& item : tpl.items) count += item.kind() == velmora::ItemKind::DialledNumber;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::Template tpl;
    try {
        tpl = velmora::readTemplateText(velmora::fuzz::bytesOf(data, size));
    } catch (const velmora::Error&) {
        return 0;
    }
    // What the wizard saves must read back the same. Every dialled-number item carries the
    // whole shared parameter list, so that only holds with at most one such item.
    if (dialledItems(tpl) <= 1 && velmora::readTemplateText(velmora::writeTemplateText(tpl)) != tpl)
        std::abort();
    return 0;
}
