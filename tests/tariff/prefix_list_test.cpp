/*
 * Checks how parsePrefixList splits prefix-file bytes: each ';' ends one code, empty codes between
 * semicolons are kept, and text after the last ';' becomes one more code once a trailing line
 * break is dropped.
 */
#include "tariff/prefix_list.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

std::vector<std::string> codes(std::string_view bytes) {
    std::vector<std::string> out;
    for (const auto& c : parsePrefixList(bytes)) out.push_back(c.code);
    return out;
}

TEST(PrefixList, SplitsAtSemicolons) {
    using V = std::vector<std::string>;
    EXPECT_EQ(codes("8;10;"), (V{"8", "10"}));
    // Two semicolons end two empty codes. Nothing follows the second one, so there is no third
    // code.
    EXPECT_EQ(codes(";;"), (V{"", ""}));
    EXPECT_EQ(codes(""), V{});
    EXPECT_EQ(codes("8;810;+7;"), (V{"8", "810", "+7"}));
}

TEST(PrefixList, TextAfterTheLastSemicolonIsOneMoreEntry) {
    using V = std::vector<std::string>;
    EXPECT_EQ(codes("8;10"), (V{"8", "10"}));
    EXPECT_EQ(codes("8;10\r\n"), (V{"8", "10"}));
    EXPECT_EQ(codes("8;10;\n"), (V{"8", "10"}));
    EXPECT_EQ(codes("810"), (V{"810"}));
}

}  // namespace
}  // namespace velmora
