#pragma once

#include <string>

#include "platform/install_folder.h"

namespace velmora {

/// Where the reference files lie.
struct ReferencePaths {
    std::string codes;     ///< Tel_Codes/Codes.dbf
    std::string zones;     ///< Tel_Codes/Indexes.dbf
    std::string prefixes;  ///< Tel_Codes/Country_Codes.txt

    /// The paths under an installation folder.
    static ReferencePaths under(const InstallFolder& folder);
    bool known() const { return !codes.empty(); }
};

}  // namespace velmora
