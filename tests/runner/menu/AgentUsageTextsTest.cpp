#include "runner/menu/AgentUsageTexts.h"

#include "runner/menu/UsageMiniRingView.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

TEST(AgentUsageTextsTest, TokenCounts) {
    const struct {
        qint64 tokens;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1.0K"},
                 {1234, "1.2K"},
                 {999999, "1000.0K"},
                 {1000000, "1.0M"},
                 {2500000, "2.5M"},
                 {12345678901, "12345.7M"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        EXPECT_EQ(AgentUsageTexts::tokenCount(c.tokens), c.text);
    }
}

TEST(AgentUsageTextsTest, ModelTokensCountEveryKindOfInput) {
    EXPECT_EQ(AgentUsageTexts::modelTokens({"m", 800, 12, 150, 50}),
              QString::fromUtf8("1.0K in · 12 out"));
}

TEST(AgentUsageTextsTest, LinesAndTheirResetTimes) {
    // Local times: the lines show the user's clock. 2026-12-21 is a Monday.
    const QDateTime monday(QDate(2026, 12, 21), QTime(9, 30));
    const QDateTime afternoon(QDate(2026, 12, 16), QTime(14, 5));
    const struct {
        const char* name;
        QString text;
        const char* expected;
    } cases[] = {
        {"session with reset", AgentUsageTexts::sessionLine(0.125, afternoon),
         "Session 13% · resets 14:05"},
        {"session without reset", AgentUsageTexts::sessionLine(0.125, std::nullopt), "Session 13%"},
        {"half rounds up", AgentUsageTexts::sessionLine(0.005, std::nullopt), "Session 1%"},
        {"week with reset", AgentUsageTexts::weeklyLine(0.8, monday),
         "Week 80% · resets Mon 09:30"},
        {"week without reset", AgentUsageTexts::weeklyLine(0.8, std::nullopt), "Week 80%"},
        {"no week", AgentUsageTexts::weeklyLine(std::nullopt, monday), ""},
        {"scoped", AgentUsageTexts::scopedLine({"Alpha", 0.555, monday}),
         "Alpha: 56% used this week"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
    }
}

TEST(UsageMiniRingViewTest, ProgressClampsAndColours) {
    const struct {
        double progress;
        double shown;
        const char* label;
        QColor colour;
    } cases[] = {
        {0.125, 0.125, "13%", QColor(52, 199, 89)}, {0.7, 0.7, "70%", QColor(255, 204, 0)},
        {0.8, 0.8, "80%", QColor(255, 59, 48)},     {1.5, 1.0, "100%", QColor(255, 59, 48)},
        {-1, 0, "0%", QColor(52, 199, 89)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        UsageMiniRingView ring;
        ring.setProgress(c.progress);
        EXPECT_DOUBLE_EQ(ring.progress(), c.shown);
        EXPECT_EQ(ring.label(), c.label);
        EXPECT_EQ(UsageMiniRingView::gaugeColor(ring.progress()), c.colour);
    }
}

} // namespace
} // namespace zorvik
