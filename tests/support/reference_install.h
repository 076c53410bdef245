#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/install_folder.h"
#include "substitution/substitution_map.h"
#include "support/fixed_today.h"
#include "support/scripted_prompts.h"
#include "support/temp_dir.h"
#include "tariff/phone_code_import.h"
#include "tariff/reference_data.h"

namespace velmora::test {

/// Writes the reference files of an installation in `dir`: the prefix file, Codes.dbf from an
/// import text ("code;name;zone" lines) and Indexes.dbf from zone pairs, all through the
/// program's own writers.
inline void installReference(const TempDir& dir, std::string_view prefixes,
                             std::string_view codesText, const std::vector<KeyValue>& zones) {
    dir.write("Tel_Codes/Country_Codes.txt", prefixes);
    ReferenceData data({}, fixedToday);
    data.setPaths(ReferencePaths::under(InstallFolder(dir.path())));
    importPhoneCodes(data, codesText, [](int) {});
    ScriptedPrompts quiet;
    replaceZones(data, zones, quiet);
}

}  // namespace velmora::test
