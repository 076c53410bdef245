#pragma once

#include <string>
#include <string_view>

#include "templates/template_model.h"

namespace velmora {

/// Reads a template text: the bytes of a template file, or the template copy inside a
/// companion file. Throws ConversionError naming a line that is not a whole number where one
/// must be, or the line that is missing when the text ends inside an item's block.
Template readTemplateText(std::string_view bytes);

/// The exact bytes of the template file: each item's block in item order, LF line ends,
/// kind-6 items followed by the whole parameter list. Throws Error when a text holds an LF,
/// since it would not read back as one line.
std::string writeTemplateText(const Template& tpl);

/// Writes the template file at `path`, replacing any file there. Throws Error naming the file
/// when it cannot be written (nothing of an old file is lost then).
void writeTemplateFile(const std::string& path, const Template& tpl);

}  // namespace velmora
