#include "ground/keys/KeyCodeTable.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(KeyCodeTableTest, NamedKeysAndTheirXkbNamesMapBothWays) {
    const struct {
        quint32 keyCode;
        const char* xkbName;
    } cases[] = {
        {KeyCodeTable::kSpace, "SPCE"},
        {KeyCodeTable::kEscape, "ESC"},
        {0, "AC01"},
        {36, "RTRN"},
        {126, "UP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xkbName);
        ASSERT_NE(KeyCodeTable::xkbName(c.keyCode), nullptr);
        EXPECT_STREQ(KeyCodeTable::xkbName(c.keyCode), c.xkbName);
        EXPECT_EQ(KeyCodeTable::keyCode(c.xkbName), c.keyCode);
    }
}

TEST(KeyCodeTableTest, CodesAndNamesOutsideTheTableMapToNothing) {
    EXPECT_EQ(KeyCodeTable::xkbName(52), nullptr);
    EXPECT_EQ(KeyCodeTable::xkbName(1000), nullptr);
    EXPECT_EQ(KeyCodeTable::keyCode("LFSH"), std::nullopt);
    EXPECT_EQ(KeyCodeTable::keyCode(nullptr), std::nullopt);
}
