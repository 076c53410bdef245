#pragma once

#include <string>
#include <string_view>

namespace velmora {

/// The working subfolders of an installation.
enum class Subfolder { Atc, Bases, Logs, Filters, CsvFiles, TelCodes };

/// The installation folder as the settings store gives it, and the paths under it.
class InstallFolder {
public:
    InstallFolder() = default;
    explicit InstallFolder(std::string root) : m_root(std::move(root)) {}

    /// The folder exactly as given.
    const std::string& root() const { return m_root; }
    /// root + "/ATC" etc.
    std::string path(Subfolder sub) const;
    /// root + "/ATC/" + name etc.
    std::string path(Subfolder sub, std::string_view fileName) const;

    /// Name of a subfolder without separator ("ATC", "Bases", ...).
    static const char* name(Subfolder sub);
    /// Creates the folder and all six subfolders where missing; false on failure.
    bool createAll() const;

private:
    std::string m_root;
};

}  // namespace velmora
