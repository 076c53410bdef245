/*
 * Adapts a file choice described in the system's terms to Qt's non-native QFileDialog.
 * qtNameFilters turns "name|patterns" pairs into Qt's filter strings, and setUpFileDialog applies
 * them along with the choice's title, folder, default extension, proposed name and overwrite
 * question.
 */
#include "gui/file_dialog.h"

#include <QFileDialog>

namespace velmora {

QStringList qtNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // An empty filter gives no filters at all rather than one entry with an empty name, which
    // splitting the empty string would yield.
    if (filter.empty()) return filters;
    // Pairs are read two parts at a time: "Tables|*.dbf;*.db|All|*.*" gives "Tables (*.dbf *.db)"
    // and "All (*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QStringList patterns =
            i + 1 < parts.size() ? parts[i + 1].split(';', Qt::SkipEmptyParts) : QStringList{};
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == "*.*") pattern = "*";
        }
        // A trailing name with no pattern part, or one whose patterns are all empty, gets "*".
        if (patterns.isEmpty()) patterns << "*";
        filters << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

void setUpFileDialog(QFileDialog& dialog, const FileChoice& choice, bool save) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(QString::fromStdString(choice.title));
    dialog.setDirectory(QString::fromStdString(choice.initialDir));
    dialog.setNameFilters(qtNameFilters(choice.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultExt));
    if (!choice.fileName.empty()) dialog.selectFile(QString::fromStdString(choice.fileName));
    // Replacing a file goes unasked only when saving with overwritePrompt false; opening always
    // clears the option.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save && !choice.overwritePrompt);
}

}  // namespace velmora
