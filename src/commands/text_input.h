#pragma once

#include <optional>
#include <string>

#include "platform/prompts.h"

namespace velmora {

/// Reads a text file a command was given, whole. Shows "Файл <path> не найден!" when it cannot
/// be read and "Невозможно выделить память!" when it does not fit in memory (caption
/// "Сообщение"); empty then.
std::optional<std::string> readTextForCommand(const std::string& path, Prompts& prompts);

}  // namespace velmora
