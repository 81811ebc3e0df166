#include "platform/linux/X11FrontmostApplication.h"

#include "support/X11WindowActivation.h"
#include "support/XvfbSession.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zorvik;
using test::XvfbSession;

namespace {

QPixmap square(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::darkMagenta);
    return pixmap;
}

// The class name of a window's WM_CLASS as xprop prints it: WM_CLASS(STRING) = "a", "b".
QString windowClass(WId window) {
    const QString out =
        XvfbSession::run("xprop", {"-id", QString::number(quint64(window)), "WM_CLASS"});
    return out.section('"', 3, 3);
}

} // namespace

TEST(X11FrontmostApplicationTest, TheActiveWindowOfThisApplicationIsReportedWithItsIcon) {
    QIcon icon;
    for (int size : {16, 48, 256, 128})
        icon.addPixmap(square(size));
    QWindow window;
    window.setIcon(icon);
    window.resize(200, 100);
    X11FrontmostApplication frontmost;
    ASSERT_TRUE(test::showActive(window, frontmost));

    const FrontmostApplicationInfo app = *frontmost.current();
    EXPECT_EQ(app.pid, QCoreApplication::applicationPid());
    EXPECT_TRUE(app.isThisApplication());
    EXPECT_FALSE(app.id.isEmpty());
    EXPECT_EQ(app.id, windowClass(window.winId()));
    EXPECT_EQ(app.name, app.id);
    EXPECT_EQ(frontmost.icon(app).size(), QSize(128, 128));
    window.hide();
}
