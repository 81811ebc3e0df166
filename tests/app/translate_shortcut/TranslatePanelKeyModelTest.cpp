/*
 * Table test for the pure mapping from a key press to the panel's action, or to none. The inputs
 * are the key, whether it repeats, whether a text field is being typed in and whether a result is
 * shown.
 */
#include "app/features/translate_shortcut/presentation/TranslatePanelKeyModel.h"

#include <Qt>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using A = TranslatePanelKeyModel::Action;

TEST(TranslatePanelKeyModelTest, EachKeyActsOnlyWhereThePanelShouldTakeIt) {
    const struct {
        const char* name;
        int key;
        bool repeat;
        bool typing;
        bool result;
        std::optional<A> action;
    } cases[] = {
        {"down scrolls", Qt::Key_Down, false, false, false, A::scrollDown},
        {"held down keeps scrolling", Qt::Key_Down, true, false, true, A::scrollDown},
        {"up scrolls", Qt::Key_Up, true, false, false, A::scrollUp},
        {"arrows move the caret while typing", Qt::Key_Up, false, true, true, std::nullopt},
        {"escape dismisses", Qt::Key_Escape, false, false, false, A::dismiss},
        {"escape dismisses while typing", Qt::Key_Escape, false, true, false, A::dismiss},
        {"held escape", Qt::Key_Escape, true, false, false, std::nullopt},
        {"c copies a result", Qt::Key_C, false, false, true, A::copy},
        {"c without a result", Qt::Key_C, false, false, false, std::nullopt},
        {"c while typing", Qt::Key_C, false, true, true, std::nullopt},
        {"held c", Qt::Key_C, true, false, true, std::nullopt},
        {"return pastes", Qt::Key_Return, false, false, true, A::paste},
        {"keypad enter pastes", Qt::Key_Enter, false, false, true, A::paste},
        {"enter while typing", Qt::Key_Enter, false, true, true, std::nullopt},
        {"enter while loading", Qt::Key_Return, false, false, false, std::nullopt},
        {"another key", Qt::Key_V, false, false, true, std::nullopt},
        {"left", Qt::Key_Left, false, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields are passed in the order key, repeat, typing, result.
        EXPECT_EQ(TranslatePanelKeyModel::actionFor({c.key, c.repeat, c.typing, c.result}),
                  c.action);
    }
}

} // namespace
} // namespace zorvik
