#include "support/MainPageRig.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// A focused text control at rest draws a frame only when the style's cursor blinks: the
// control's own blink, on a timer of its own, would draw one more frame each time.
TEST(StateTextAreaTest, AFocusedTextControlDrawsAFrameOnlyWhenTheStylesCursorBlinks) {
    const struct {
        const char* name;
        const char* control;
        std::function<void(MainPageRig&)> open;
    } cases[] = {
        {"the note editor", "noteEditor", [](MainPageRig&) {}},
        {"the search field", "searchField", [](MainPageRig& rig) { rig.command(Qt::Key_F); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FastCursorBlink blink;
        MainPageRig rig;
        ASSERT_TRUE(rig.showWithFocusedEditor());
        c.open(rig);
        QQuickItem* control = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                control = rig.engine.rootItem()->findChild<QQuickItem*>(c.control);
                return control && control->hasActiveFocus();
            },
            20000));
        QQuickItem* cursor = cursorDelegateOf(control);
        ASSERT_TRUE(cursor);
        const auto grown = [&] { // the page's opening animation has ended
            const auto items = rig.engine.rootItem()->findChildren<QQuickItem*>();
            return std::all_of(items.begin(), items.end(),
                               [](QQuickItem* i) { return !i->isVisible() || i->scale() == 1; });
        };
        ASSERT_TRUE(QTest::qWaitFor(grown, 20000));

        int blinks = 0;
        int frames = 0;
        QObject::connect(cursor, &QQuickItem::opacityChanged, [&] { ++blinks; });
        QObject::connect(&rig.window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return blinks >= 12; }, 20000));
        EXPECT_TRUE(control->hasActiveFocus());
        EXPECT_LE(frames, blinks + 2) << frames << " frames for " << blinks << " blinks";
        EXPECT_GE(frames, blinks / 2) << "the cursor's blinks are drawn";
    }
}

} // namespace zorvik::test
