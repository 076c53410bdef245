#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include "app/locale_formats.h"
#include "app/qt_settings_store.h"
#include "gui/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationDisplayName("Velmora v1.0");
    // The windows are laid out for a narrow 8-point sans serif; a condensed face keeps dates
    // and times whole in the grid's fixed column widths.
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "DejaVu Sans"});
    try {
        velmora::QtSettingsStore settings;
        velmora::TForm1 form1(settings, velmora::formatsOf(QLocale::system()));
        form1.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), e.what());
        return 1;
    }
}
