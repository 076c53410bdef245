/*
 * Reads and writes the prefix file, whose prefixes are separated by ";". For prefixes without ";",
 * parsePrefixList on the output of prefixFileBytes gives the same list back.
 */
#include "tariff/prefix_list.h"

namespace velmora {

std::vector<CCodes> parsePrefixList(std::string_view bytes) {
    std::vector<CCodes> list;
    std::size_t start = 0;
    for (std::size_t semi; (semi = bytes.find(';', start)) != std::string_view::npos;
         start = semi + 1) {
        list.push_back({std::string(bytes.substr(start, semi - start))});
    }
    std::string_view tail = bytes.substr(start);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.remove_suffix(1);
    if (!tail.empty()) list.push_back({std::string(tail)});
    return list;
}

std::string prefixFileBytes(const std::vector<std::string>& prefixes) {
    std::string bytes;
    for (const std::string& prefix : prefixes) {
        bytes += prefix;
        bytes += ';';
    }
    return bytes;
}

}  // namespace velmora
