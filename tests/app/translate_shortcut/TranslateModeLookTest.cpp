/*
 * Checks that each translate mode gives its own title, accent colour and three texts, and that
 * changed fires only when the mode actually changes.
 */
#include "app/features/translate_shortcut/presentation/TranslateModeLook.h"

#include "support/QStringPrinter.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

TEST(TranslateModeLookTest, EachModeHasItsTitleAccentAndTexts) {
    const struct {
        TranslateMode mode;
        const char* title;
        QRgb accent;
        const char* resultLabel;
        const char* workingText;
        const char* emptyText;
    } cases[] = {
        {TranslateMode::Spelling, "Spelling", 0xFFD16BFF, "Corrected", "Correcting…",
         "Nothing to correct"},
        {TranslateMode::Improve, "Improve", 0xFFF59E0B, "Improved", "Improving…",
         "Nothing to improve"},
        {TranslateMode::Translate, "Translate", 0xFF60A5FA, "Translation", "Translating…",
         "Nothing to translate"},
    };
    TranslateModeLook look;
    QSignalSpy changed(&look, &TranslateModeLook::changed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        look.setMode(c.mode);
        // Texts are compared as UTF-8 because the working texts end in an ellipsis character.
        EXPECT_EQ(look.title(), QString::fromUtf8(c.title));
        EXPECT_EQ(look.accent(), QColor::fromRgb(c.accent));
        EXPECT_EQ(look.resultLabel(), QString::fromUtf8(c.resultLabel));
        EXPECT_EQ(look.workingText(), QString::fromUtf8(c.workingText));
        EXPECT_EQ(look.emptyText(), QString::fromUtf8(c.emptyText));
    }
    // Three signals for three modes, so the first setMode(Spelling) counts as a change and
    // Spelling is not the starting mode; setting the current mode, Translate, again emits nothing.
    EXPECT_EQ(changed.count(), 3);
    look.setMode(TranslateMode::Translate);
    EXPECT_EQ(changed.count(), 3);
}

} // namespace
} // namespace zorvik
