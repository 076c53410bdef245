#pragma once

#include <QStringList>

#include "platform/settings_store.h"

namespace velmora {

/// The settings store in QSettings' INI files: organisation "Obrin", application "Velmora",
/// group "Settings", key "Path". The user's file is read first, then the machine-wide one.
/// The files are read by our own reader so that a folder holding "," or ";" is read whole
/// (QSettings would split it into a list or cut it at a comment).
class QtSettingsStore : public SettingsStore {
public:
    /// The standard files (~/.config/Obrin/Velmora.conf, then /etc/xdg/Obrin/Velmora.conf).
    QtSettingsStore();
    /// One given INI file (tests).
    explicit QtSettingsStore(QString iniFile);

    bool hasSettingsKey() const override;
    std::string installPath() const override;

private:
    QStringList m_files;
};

}  // namespace velmora
