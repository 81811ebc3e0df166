#include "support/MainPageRig.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace zorvik::test {
namespace {

// A short blink, so that a dozen blinks take a fraction of a second; restored afterwards.
struct FastCursorBlink {
    int kept = QGuiApplication::styleHints()->cursorFlashTime();
    FastCursorBlink() { QGuiApplication::styleHints()->setCursorFlashTime(120); }
    ~FastCursorBlink() { QGuiApplication::styleHints()->setCursorFlashTime(kept); }
};

QQuickItem* cursorDelegateOf(QQuickItem* area) {
    for (QQuickItem* child : area->childItems())
        if (QString::fromLatin1(child->metaObject()->className()).startsWith("CursorDelegate"))
            return child;
    return nullptr;
}

} // namespace

// The focused editor at rest draws a frame only when the style's cursor blinks: the text
// control's own blink, on a timer of its own, would draw one more frame each time.
TEST(StateTextAreaTest, AFocusedEditorDrawsAFrameOnlyWhenTheStylesCursorBlinks) {
    FastCursorBlink blink;
    MainPageRig rig;
    QQuickItem* editor = rig.showWithFocusedEditor();
    ASSERT_TRUE(editor);
    QQuickItem* cursor = cursorDelegateOf(editor);
    ASSERT_TRUE(cursor);
    const auto grown = [&] { // the page's opening animation has ended
        const auto items = rig.engine.rootItem()->findChildren<QQuickItem*>();
        return std::all_of(items.begin(), items.end(),
                           [](QQuickItem* i) { return i->scale() == 1; });
    };
    ASSERT_TRUE(QTest::qWaitFor(grown, 20000));

    int blinks = 0;
    int frames = 0;
    QObject::connect(cursor, &QQuickItem::opacityChanged, [&] { ++blinks; });
    QObject::connect(&rig.window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return blinks >= 12; }, 20000));
    EXPECT_TRUE(editor->hasActiveFocus());
    EXPECT_LE(frames, blinks + 2) << frames << " frames for " << blinks << " blinks";
    EXPECT_GE(frames, blinks / 2) << "the cursor's blinks are drawn";
}

} // namespace zorvik::test
