#include "runner/status/MainWindowFrame.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* out) {
    *out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

using namespace zorvik;

TEST(MainWindowFrameTest, SizeFollowsTheVisibleAreaWithinItsBoundsAndStaysInside) {
    struct Case {
        QRect area;
        QRect frame;
    };
    const Case cases[] = {
        {{0, 0, 1000, 700}, {50, 50, 900, 600}},        // the minimum
        {{0, 0, 3000, 2000}, {800, 550, 1400, 900}},    // the maximum
        {{0, 0, 1500, 900}, {150, 67, 1200, 765}},      // 80 % × 85 %
        {{0, 0, 800, 500}, {0, 0, 800, 500}},           // smaller than the minimum: clamped
        {{1920, 28, 1500, 900}, {2070, 95, 1200, 765}}, // a second screen below a top panel
        {{0, 30, 1024, 570}, {62, 30, 900, 570}},       // only the height is short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.area));
        const QRect frame = MainWindowFrame::on(c.area);
        EXPECT_EQ(frame, c.frame);
        EXPECT_TRUE(c.area.contains(frame));
    }
}
