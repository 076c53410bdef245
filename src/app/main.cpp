// The program: the one place that makes the concrete settings, formats, prompts and windows
// and hands them to the main window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/locale_formats.h"
#include "app/program_arguments.h"
#include "app/qt_settings_store.h"
#include "gui/application_setup.h"
#include "gui/main_window.h"
#include "gui/qt_prompts.h"
#include "gui/qt_windows.h"
#include "platform/file.h"

namespace {

std::vector<std::string> argumentsLeftByQt() {
    std::vector<std::string> words;
    for (const QString& word : QApplication::arguments()) words.push_back(word.toStdString());
    return words;
}

// Answers --help and --version, and refuses what is not for the program; nothing else to do
// then. Returns the exit code in that case.
std::optional<int> answeredAtOnce(const velmora::ProgramArguments& args) {
    using Action = velmora::ProgramArguments::Action;
    switch (args.action) {
        case Action::Help:
            std::fputs(velmora::kProgramUsage, stdout);
            return 0;
        case Action::Version:
            std::printf("%s\n", velmora::kApplicationTitle);
            return 0;
        case Action::UsageError:
            std::fprintf(stderr, "velmora: %s\n\n%s", args.error.c_str(), velmora::kProgramUsage);
            return 2;
        case Action::Run:
            break;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    velmora::ignoreFileSizeSignal();
    // --help and --version need no display; anything else waits until Qt has taken its own
    // options (-platform, -style, ...).
    const auto help = velmora::readProgramArguments(std::vector<std::string>(argv, argv + argc));
    if (help.action == velmora::ProgramArguments::Action::Help ||
        help.action == velmora::ProgramArguments::Action::Version)
        return *answeredAtOnce(help);
    QApplication app(argc, argv);
    const velmora::ProgramArguments args = velmora::readProgramArguments(argumentsLeftByQt());
    if (const auto code = answeredAtOnce(args)) return *code;
    if (!velmora::setUpApplication(app))
        std::fputs("velmora: Qt's Russian translation (qtbase_ru.qm) is not installed\n", stderr);
    try {
        // Start-up makes the installation folder current: a table named relative to the
        // folder the program was started in is made whole first.
        const std::string table =
            args.table ? std::filesystem::absolute(*args.table).string() : std::string();
        const velmora::QtSettingsStore settings;
        velmora::QtPrompts prompts;
        velmora::QtWindows windows(prompts);
        velmora::TForm1 form1(settings, velmora::formatsOf(QLocale::system()), prompts, windows);
        prompts.setWindow(&form1, form1.progressBar());
        windows.setParent(&form1);
        form1.show();
        // Opened once the window is up, so that its messages appear over it.
        if (!table.empty()) QTimer::singleShot(0, &form1, [&] { form1.openTable(table); });
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, velmora::kApplicationTitle, e.what());
        return 1;
    }
}
