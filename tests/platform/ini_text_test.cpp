/*
 * Checks findIniValue, which looks up one key in one group of INI text and reports both the value
 * and whether the group appeared. The cases follow QSettings-style quoting and escapes, accept \n,
 * \r\n or \r as line ends, and skip comment lines starting with ';' or '#'. The last matching key
 * wins, even across repeated groups.
 */
#include "platform/ini_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One lookup case: a label for the trace, the text to search, and the expected value, with nullopt
// meaning the key is absent.
struct ValueCase {
    const char* what;
    std::string_view text;
    std::optional<std::string> value;
};

TEST(IniText, ValueOfTheKeyInItsGroup) {
    // In the escape case, \x41 and the octal \101 both give A, and \x416 is read as a single hex
    // escape, 0x416, giving Ж. A hex value past U+10FFFF becomes U+FFFD.
    const ValueCase cases[] = {
        {"plain", "[Settings]\nPath=/srv/calls\n", "/srv/calls"},
        {"comma outside quotes", "[Settings]\nPath=/srv/a,b\n", "/srv/a,b"},
        {"semicolon outside quotes", "[Settings]\nPath=/srv/a;b\n", "/srv/a;b"},
        {"quoted as QSettings writes it", "[Settings]\nPath=\"/srv/a,b;c\"\n", "/srv/a,b;c"},
        {"escaped quote and backslash", R"([Settings]
Path="/srv/\"x\"\\y")",
         R"(/srv/"x"\y)"},
        {"blanks around key and value", "[Settings]\n  Path =  /srv/x  \n", "/srv/x"},
        {"blanks kept inside quotes", "[Settings]\nPath=\" /srv/x \"\n", " /srv/x "},
        {"Cyrillic", "[Settings]\nPath=/srv/Звонки\n", "/srv/Звонки"},
        {"hex and octal escapes", "[Settings]\nPath=/a\\x41-\\101\\x416\n", "/aA-AЖ"},
        {"hex escape past Unicode", "[Settings]\nPath=\\x110000\n", "\xEF\xBF\xBD"},
        {"escaped line end goes on", "[Settings]\nPath=/srv/\\\r\ncalls\n", "/srv/calls"},
        {"CR line ends", "[Settings]\rOther=1\rPath=/x\r", "/x"},
        {"empty value", "[Settings]\nPath=\n", ""},
        {"the last one counts", "[Settings]\nPath=/a\n[Other]\nPath=/b\n[Settings]\nPath=/c\n",
         "/c"},
        {"comment lines", "; [Settings]\n[Settings]\n;Path=/a\n# Path=/b\nPath=/c\n", "/c"},
        {"other group only", "[Other]\nPath=/x\n", std::nullopt},
        {"key before any group", "Path=/x\n[Settings]\n", std::nullopt},
        {"other key", "[Settings]\nPaths=/x\n", std::nullopt},
        {"line without equals", "[Settings]\nPath\n", std::nullopt},
        {"quote running to the end", "[Settings]\nPath=\"/x\n[Other]\nPath=/y",
         "/x\n[Other]\nPath=/y"},
        {"lone backslash at the end", "[Settings]\nPath=/x\\", "/x"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the value is checked here; hasGroup is covered by the next test.
        EXPECT_EQ(findIniValue(c.text, "Settings", "Path").value, c.value);
    }
}

TEST(IniText, GroupWithOrWithoutTheKey) {
    EXPECT_TRUE(findIniValue("[Settings]\n", "Settings", "Path").hasGroup);
    // Blanks inside the brackets are ignored, a key that happens to be named Settings does not
    // count as the group, and "[Settings" without its closing bracket is not a group header.
    EXPECT_TRUE(findIniValue("[ Settings ]\nOther=1\n", "Settings", "Path").hasGroup);
    EXPECT_FALSE(findIniValue("[Other]\nSettings=1\n", "Settings", "Path").hasGroup);
    EXPECT_FALSE(findIniValue("", "Settings", "Path").hasGroup);
    EXPECT_FALSE(findIniValue("[Settings", "Setting", "Path").hasGroup);
}

}  // namespace
}  // namespace velmora
