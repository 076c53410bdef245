#include "gui/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

bool setUpApplication(QApplication& app) {
    // Only the name: a display name would be appended to every caption by the platform.
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setDesktopFileName("velmora");

    // The whole program speaks Russian, Qt's own dialogs and buttons included.
    auto* translator = new QTranslator(&app);
    const bool translated =
        translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translated) QApplication::installTranslator(translator);

    // The windows are laid out for a narrow 8-point sans serif; a condensed face keeps dates
    // and times whole in the grid's fixed column widths.
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "DejaVu Sans"});
    return translated;
}

}  // namespace velmora
