#include "app/features/translate_shortcut/presentation/AiAuraRim.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace zorvik {
namespace {

// A rim alone in a shown window, as the panel's first frame draws it.
struct RimWindow {
    // before runs between building the rim and its first frame.
    explicit RimWindow(const std::function<void(AiAuraRim&)>& before = {}) {
        window.resize(320, 220);
        rim.setSize({320, 220});
        if (before)
            before(rim);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QImage picture() { return window.grabWindow(); }

    QQuickWindow window;
    AiAuraRim rim{window.contentItem()};
};

// A glow prepared ahead of the first frame is the one that frame would draw itself, also when
// the rim's shape changes after it was prepared.
TEST(AiAuraRimTest, AGlowPreparedAheadDrawsAsTheFirstFrameWould) {
    struct Case {
        const char* name;
        std::function<void(AiAuraRim&)> before;
        std::function<void(AiAuraRim&)> reference;
    };
    const auto prepare = [](AiAuraRim& rim) { rim.prepare(); };
    const auto wider = [](AiAuraRim& rim) { rim.setGlowMargin(40); };
    const auto rounder = [](AiAuraRim& rim) { rim.setCornerRadius(24); };
    const Case cases[] = {
        {"prepared", prepare, {}},
        {"prepared twice", [&](AiAuraRim& rim) { prepare(rim), prepare(rim); }, {}},
        {"margin changed after", [&](AiAuraRim& rim) { prepare(rim), wider(rim); }, wider},
        {"radius changed after", [&](AiAuraRim& rim) { prepare(rim), rounder(rim); }, rounder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RimWindow prepared(c.before);
        RimWindow drawn(c.reference);
        EXPECT_EQ(prepared.picture(), drawn.picture());
    }
}

} // namespace
} // namespace zorvik
