/*
 * Builds paths under the installation root by joining it, a fixed subfolder name and an optional
 * file name with '/', and creates the six subfolders.
 */
#include "platform/install_folder.h"

#include <filesystem>
#include <system_error>

namespace velmora {

const char* InstallFolder::name(Subfolder sub) {
    switch (sub) {
        case Subfolder::Atc:
            return "ATC";
        case Subfolder::Bases:
            return "Bases";
        case Subfolder::Logs:
            return "Logs";
        case Subfolder::Filters:
            return "Filters";
        case Subfolder::CsvFiles:
            return "CSV_Files";
        case Subfolder::TelCodes:
            return "Tel_Codes";
    }
    return "";
}

std::string InstallFolder::path(Subfolder sub) const { return m_root + "/" + name(sub); }

std::string InstallFolder::path(Subfolder sub, std::string_view fileName) const {
    std::string p = path(sub);
    p += '/';
    p += fileName;
    return p;
}

bool InstallFolder::createAll() const {
    std::error_code ec;
    for (auto sub : {Subfolder::Atc, Subfolder::Bases, Subfolder::Logs, Subfolder::Filters,
                     Subfolder::CsvFiles, Subfolder::TelCodes}) {
        // create_directories also makes the root and any missing parents, and folders already
        // there are no error; the first failure stops the loop and leaves earlier subfolders in
        // place.
        std::filesystem::create_directories(path(sub), ec);
        if (ec) return false;
    }
    return true;
}

}  // namespace velmora
