#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velmora::test {

/// Chooses an entry of a drop-down list as the user does: the index changes and `activated`
/// is emitted.
void chooseEntry(QComboBox* combo, int index);

/// Clicks in a text view so that the caret lands at character `position` (the line's
/// length clicks just after its last character).
void clickAtCharacter(QPlainTextEdit* view, int position);

/// Clicks in a line edit so that the caret lands at character `position`.
void clickAtCharacter(QLineEdit* edit, int position);

/// Types text key by key, Cyrillic included; each key carries its character.
void typeText(QWidget* widget, const QString& text);

}  // namespace velmora::test
