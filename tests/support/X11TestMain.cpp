#include "support/XvfbSession.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// Tests of the X11 layer share one private X server with a window manager, started here
// before Qt connects to it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    zorvik::test::XvfbSession session;
    if (!session.start()) {
        std::fprintf(stderr, "cannot start Xvfb with openbox\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
