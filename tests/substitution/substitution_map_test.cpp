#include "substitution/substitution_map.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Duplicate keys and duplicate names: the first row in record order wins a key, and a name
// is found from either end.
TEST(SubstitutionMapTest, FirstKeyWinsAndNamesFromEitherEnd) {
    const SubstitutionMap map({{"101", "Бухгалтерия"},
                               {"102", "Склад"},
                               {"101", "Дирекция"},
                               {"103", "Бухгалтерия"},
                               {"", "Пусто"}});
    ASSERT_NE(map.valueOf("101"), nullptr);
    EXPECT_EQ(*map.valueOf("101"), "Бухгалтерия");
    EXPECT_EQ(map.valueOf("104"), nullptr);
    EXPECT_EQ(map.valueOf("101 "), nullptr);  // exact texts only
    ASSERT_NE(map.valueOf(""), nullptr);
    EXPECT_EQ(*map.valueOf(""), "Пусто");
    EXPECT_EQ(map.firstKeyOf("Бухгалтерия"), "101");
    EXPECT_EQ(map.lastKeyOf("Бухгалтерия"), "103");
    EXPECT_EQ(map.firstKeyOf("Дирекция"), map.lastKeyOf("Дирекция"));
    EXPECT_EQ(map.firstKeyOf("Нет"), std::nullopt);
}

}  // namespace
}  // namespace velmora
