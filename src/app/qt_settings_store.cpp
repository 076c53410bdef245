#include "app/qt_settings_store.h"

#include <QFile>
#include <QSettings>

#include "platform/ini_text.h"
#include "platform/text_file.h"

namespace velmora {
namespace {

// QSettings' own choice of file for a scope: $XDG_CONFIG_HOME/Obrin/Velmora.conf for the user,
// Qt's settings folder (/etc/xdg) for the machine.
QString settingsFile(QSettings::Scope scope) {
    return QSettings(QSettings::NativeFormat, scope, "Obrin", "Velmora").fileName();
}

IniLookup lookUp(const QString& file) {
    const auto text = readWholeFile(QFile::encodeName(file).toStdString());
    return text ? findIniValue(*text, "Settings", "Path") : IniLookup{};
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : m_files{settingsFile(QSettings::UserScope), settingsFile(QSettings::SystemScope)} {}

QtSettingsStore::QtSettingsStore(QString iniFile) : m_files{std::move(iniFile)} {}

bool QtSettingsStore::hasSettingsKey() const {
    for (const QString& file : m_files)
        if (lookUp(file).hasGroup) return true;
    return false;
}

std::string QtSettingsStore::installPath() const {
    for (const QString& file : m_files)
        if (auto value = lookUp(file).value) return std::move(*value);
    return {};
}

}  // namespace velmora
