/*
 * Checks that a WindowDrag moves its window by the pointer's travel since start. A second start
 * while a drag runs is ignored, and the drag stops on a button release or when the window loses
 * activation. Mouse events go straight to the window, so no real pointer motion is needed.
 */
#include "runner/panels/WindowDrag.h"

#include "support/FutureWait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

void send(QWindow& window, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // The event's local position is the global point minus the window's position, as a real event
    // would carry.
    QMouseEvent event(type, QPointF(global - window.position()), QPointF(global), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace

TEST(WindowDragTest, MovesWithThePointerUntilReleasedOrTheFocusGoes) {
    QWindow window;
    window.setGeometry(200, 100, 300, 200);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return window.isActive(); }));
    WindowDrag drag(window);

    QCursor::setPos(250, 120);
    drag.start();
    QCursor::setPos(0, 0);
    drag.start(); // one drag at a time: the second start keeps the first one's origin
    send(window, QEvent::MouseMove, {280, 160}, Qt::LeftButton);
    // Origin 250,120 and window at 200,100: the move to 280,160 is 30 right and 40 down, so the
    // window lands at 230,140. Had the second start reset the origin to 0,0, it would land
    // elsewhere.
    EXPECT_EQ(window.position(), QPoint(230, 140));
    send(window, QEvent::MouseButtonRelease, {280, 160}, Qt::NoButton);
    EXPECT_FALSE(drag.isRunning());
    send(window, QEvent::MouseMove, {400, 400}, Qt::LeftButton);
    // After the release the same kind of move leaves the window where the drag left it.
    EXPECT_EQ(window.position(), QPoint(230, 140));

    // The release never came: the panel losing focus ends the drag.
    QCursor::setPos(250, 150);
    drag.start();
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return !window.isActive(); }));
    EXPECT_FALSE(drag.isRunning());
    send(window, QEvent::MouseMove, {500, 500}, Qt::LeftButton);
    // The window stays at 230,140 because the drag ended when activation went to the other window.
    EXPECT_EQ(window.position(), QPoint(230, 140));
}
