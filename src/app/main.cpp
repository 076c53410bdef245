// The program: the one place that makes the concrete settings, formats, prompts and windows
// and hands them to the main window.
#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include "app/locale_formats.h"
#include "app/qt_settings_store.h"
#include "gui/main_window.h"
#include "gui/qt_prompts.h"
#include "gui/qt_windows.h"
#include "platform/file.h"

int main(int argc, char** argv) {
    velmora::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmora");
    QApplication::setApplicationDisplayName("Velmora v1.0");
    // The windows are laid out for a narrow 8-point sans serif; a condensed face keeps dates
    // and times whole in the grid's fixed column widths.
    QFont::insertSubstitutions("MS Sans Serif", {"DejaVu Sans Condensed", "DejaVu Sans"});
    try {
        const velmora::QtSettingsStore settings;
        velmora::QtPrompts prompts;
        velmora::QtWindows windows(prompts);
        velmora::TForm1 form1(settings, velmora::formatsOf(QLocale::system()), prompts, windows);
        prompts.setWindow(&form1, form1.progressBar());
        windows.setParent(&form1);
        form1.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), e.what());
        return 1;
    }
}
