/*
 * Checks AiPasteTarget::chosen, which picks the window a paste goes to from whether the editor is
 * active, the frontmost application and a previous target. The frontmost window wins unless it
 * belongs to this process while the editor is inactive; then the previous target is kept.
 */
#include "runner/hotkeys/AiPasteTarget.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace zorvik;

TEST(AiPasteTargetTest, OurOwnWindowWithoutTheEditorKeepsThePreviousTarget) {
    const FrontmostApplicationInfo editor{11, QCoreApplication::applicationPid(), "Zorvik",
                                          "zorvik"};
    const FrontmostApplicationInfo browser{22, 4242, "Browser", "browser"};
    const FrontmostApplicationInfo unnamed{33, 0, "", ""}; // tells neither pid nor class
    const FrontmostApplicationInfo terminal{44, 5151, "Terminal", "terminal"};
    struct Case {
        const char* name;
        bool editorActive;
        std::optional<FrontmostApplicationInfo> frontmost;
        std::optional<quint32> expectedWindow;
    };
    const Case cases[] = {
        {"the editor is key", true, editor, 11},
        {"another application", false, browser, 22},
        {"our window without the editor", false, editor, 44},
        {"an unidentified window is someone else's", false, unnamed, 33},
        {"no window in front", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the previous target. It comes back only when our own pid is in
        // front without the editor, and not when no window is in front.
        const auto chosen = AiPasteTarget::chosen(c.editorActive, c.frontmost, terminal);
        EXPECT_EQ(chosen ? std::optional<quint32>(chosen->window) : std::nullopt, c.expectedWindow);
    }
}
