/*
 * Converts between key/value pairs and their text lines. parsePairText cuts the text at each LF,
 * drops one trailing CR and splits every non-empty line with splitPairLine.
 */
#include "substitution/pair_text.h"

namespace velmora {

std::string pairLine(const KeyValue& pair) { return pair.key + "=" + pair.value; }

KeyValue splitPairLine(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {std::string(line), {}};
    // Only the first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
    return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))};
}

std::vector<KeyValue> parsePairText(std::string_view bytes) {
    std::vector<KeyValue> pairs;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes = lf == std::string_view::npos ? std::string_view() : bytes.substr(lf + 1);
        // A line holding only "\r" becomes empty and is skipped like a blank line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) pairs.push_back(splitPairLine(line));
    }
    return pairs;
}

}  // namespace velmora
