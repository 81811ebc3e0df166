/*
 * Checks that AppVersionInfo's label reads "v<version> (<build>)" and is empty when both parts are
 * empty.
 */
#include "app/common/AppVersionInfo.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(AppVersionInfoTest, TheLabelReadsVersionAndBuildOnceTheVersionIsKnown) {
    const struct {
        AppVersion version;
        const char* label;
    } rows[] = {
        {{"1.4.0", "27"}, "v1.4.0 (27)"},
        {{"2.10.3", "1203"}, "v2.10.3 (1203)"},
        {{"", ""}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(AppVersionInfo(row.version).label(), row.label);
    }
}
