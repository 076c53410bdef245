#pragma once

#include <QString>

#include "platform/settings_store.h"

namespace velmora {

/// The settings store on QSettings in INI form: organisation "Obrin", application "Velmora",
/// group "Settings", key "Path". The user's file is read first, then the machine-wide one.
class QtSettingsStore : public SettingsStore {
public:
    /// The standard files (~/.config/Obrin/Velmora.conf, then /etc/xdg/Obrin/Velmora.conf).
    QtSettingsStore();
    /// One given INI file (tests).
    explicit QtSettingsStore(QString iniFile);

    bool hasSettingsKey() const override;
    std::string installPath() const override;

private:
    QString m_iniFile;
};

}  // namespace velmora
