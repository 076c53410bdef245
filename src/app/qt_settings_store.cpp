#include "app/qt_settings_store.h"

#include <QSettings>
#include <memory>

namespace velmora {
namespace {

std::unique_ptr<QSettings> open(const QString& iniFile) {
    if (!iniFile.isEmpty()) return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    // The native format on Linux is INI text in ~/.config/Obrin/Velmora.conf, falling back
    // to /etc/xdg/Obrin/Velmora.conf.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "Obrin",
                                       "Velmora");
}

}  // namespace

QtSettingsStore::QtSettingsStore() = default;

QtSettingsStore::QtSettingsStore(QString iniFile) : m_iniFile(std::move(iniFile)) {}

bool QtSettingsStore::hasSettingsKey() const {
    return open(m_iniFile)->childGroups().contains("Settings");
}

std::string QtSettingsStore::installPath() const {
    return open(m_iniFile)->value("Settings/Path").toString().toStdString();
}

}  // namespace velmora
