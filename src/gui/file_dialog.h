#pragma once

#include <QStringList>
#include <string>

#include "platform/prompts.h"

class QFileDialog;

namespace velmora {

/// Qt's name filters for a filter as the system writes it, "name|patterns|name|patterns":
/// each name followed by its patterns in parentheses (";" between patterns becomes a blank),
/// and "*.*" as "*", which means every file, with or without a dot in its name. A name
/// without patterns at the end stands for every file.
QStringList qtNameFilters(const std::string& filter);

/// Sets up Qt's own file dialog (translated, unlike a desktop's native one) for a choice:
/// title, folder, filters shown by their names alone, default extension, proposed name and,
/// when saving, whether to ask before replacing a file.
void setUpFileDialog(QFileDialog& dialog, const FileChoice& choice, bool save);

}  // namespace velmora
