/*
 * Checks PasteTarget's two ways of remembering where a paste goes. rememberFrontmost replaces the
 * target but ignores nullopt. rememberForAi takes what is in front, clearing on nullopt, except
 * when this process is in front without its editor active; then the earlier target stays.
 */
#include "runner/paste/PasteTarget.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

const FrontmostApplicationInfo kForeign{0x400001, 4242, "Editor", "editor"};
const FrontmostApplicationInfo kOther{0x500001, 5151, "Shell", "shell"};

} // namespace

TEST(PasteTargetTest, TheClipboardPanelReplacesTheTargetButNeverClearsIt) {
    PasteTarget target;
    target.rememberFrontmost(kForeign);
    target.rememberFrontmost(std::nullopt);
    ASSERT_TRUE(target.application());
    EXPECT_EQ(target.application()->window, kForeign.window);
    target.rememberFrontmost(kOther);
    EXPECT_EQ(target.application()->window, kOther.window);
}

TEST(PasteTargetTest, AnAiHotKeyKeepsTheOutsideTargetOnlyWhenThisAppHasNoEditorInFront) {
    // Recognised as this application by its pid alone.
    const FrontmostApplicationInfo self{0x600001, QCoreApplication::applicationPid(), "Zorvik", ""};
    const FrontmostApplicationInfo unnamed{0x700001, 0, "", ""}; // tells no pid and no class
    const struct {
        const char* name;
        std::optional<FrontmostApplicationInfo> frontmost;
        bool editorActive;
        std::optional<FrontmostApplicationInfo> expected;
    } cases[] = {
        {"another application", kOther, false, kOther},
        {"this application with its editor in front", self, true, self},
        {"this application without its editor", self, false, kForeign},
        {"no active window", std::nullopt, false, std::nullopt},
        {"a window that tells nothing is someone else's", unnamed, false, unnamed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PasteTarget remembered;
        // Every case starts from kForeign, so a kept target shows up as kForeign.
        remembered.rememberFrontmost(kForeign);
        remembered.rememberForAi(c.frontmost, c.editorActive);
        const auto& target = remembered.application();
        // The no-window case expects an empty target, unlike rememberFrontmost, which ignores
        // nullopt.
        ASSERT_EQ(target.has_value(), c.expected.has_value());
        if (target) {
            EXPECT_EQ(target->window, c.expected->window);
        }
    }
}
