#pragma once

class QApplication;

namespace velmora {

/// The application's title: the program's name for the desktop (task bar, window class) and
/// the caption of the platform's error box; never appended to another window's caption.
inline constexpr char kApplicationTitle[] = "Velmora v1.0";

/// Prepares the application object before the first window: its title, Qt's own texts in
/// Russian (standard buttons, file dialogs, their questions) and the font substitutes the
/// windows are laid out for. Returns false when Qt's Russian translation is not installed.
bool setUpApplication(QApplication& app);

}  // namespace velmora
