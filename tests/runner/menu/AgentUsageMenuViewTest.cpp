#include "runner/menu/AgentUsageMenuView.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "runner/menu/UsageMiniRingView.h"
#include "support/QStringPrinter.h"
#include "support/RecordingUsageProvider.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using Kind = UsageFetchResult::Kind;
using test::RecordingUsageProvider;

AgentUsage usageWith(int scoped, int models) {
    AgentUsage usage;
    usage.sessionUtilization = 0.125;
    usage.sessionResetsAt = QDateTime(QDate(2026, 12, 16), QTime(14, 5));
    usage.weeklyUtilization = 0.8;
    for (int i = 0; i < scoped; ++i)
        usage.scopedWeekly.append({QStringLiteral("Model %1").arg(i), 0.5, std::nullopt});
    for (int i = 0; i < models; ++i)
        usage.models.append({QStringLiteral("claude-alpha-%1").arg(i), 800, 12, 150, 50});
    return usage;
}

class AgentUsageMenuViewTest : public ::testing::Test {
protected:
    AgentUsageMenuView& makeView() {
        AgentUsageMenuView::Dependencies dependencies;
        dependencies.userDefaults = &defaults;
        dependencies.provider = std::make_unique<RecordingUsageProvider>(provider);
        dependencies.track = [this](const QString& name, const QMap<QString, QString>& props) {
            tracked.append({name, props});
        };
        dependencies.askConsent = [this](std::function<void()> accepted) {
            consentAsked.append(std::move(accepted));
        };
        view = std::make_unique<AgentUsageMenuView>(std::move(dependencies));
        view->onToggleExpand = [this] { ++toggles; };
        view->onCloseMenu = [this] { ++menuCloses; };
        return *view;
    }
    void authorize(bool expanded) {
        defaults.values.insert("agentUsage.authorized.v2", true);
        defaults.values.insert("agentUsage.expanded.v1", expanded);
    }
    void succeed(const AgentUsage& usage) {
        view->refresh();
        ASSERT_FALSE(provider->completions.isEmpty());
        provider->complete(UsageFetchResult::success(usage));
    }
    void clickRow(const QString& id) {
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          view->agentRowFrames().value(id).center() + QPoint(60, -10));
    }

    MemoryKeyValueStore defaults;
    std::shared_ptr<RecordingUsageProvider::Record> provider =
        std::make_shared<RecordingUsageProvider::Record>();
    QList<QPair<QString, QMap<QString, QString>>> tracked;
    QList<std::function<void()>> consentAsked;
    int toggles = 0;
    int menuCloses = 0;
    std::unique_ptr<AgentUsageMenuView> view;
};

TEST_F(AgentUsageMenuViewTest, HeightFollowsTheRowsAndTheAccordion) {
    const struct {
        const char* name;
        QStringList hidden;
        bool authorized;
        bool expanded;
        std::optional<AgentUsage> usage;
        int height;
        int rows;
    } cases[] = {
        {"nothing visible", {"claude-code", "gemini", "openai"}, false, false, {}, 8, 0},
        {"placeholders only", {"claude-code"}, true, true, {}, 120, 2},
        {"not authorised", {}, false, true, {}, 176, 3},
        {"collapsed", {"gemini", "openai"}, true, false, usageWith(2, 2), 64, 1},
        {"expanded before any answer", {}, true, true, {}, 226, 3},
        {"expanded, 5 limits and 6 models", {}, true, true, usageWith(5, 6), 352, 3},
        {"expanded, 1 limit, no models", {"openai"}, true, true, usageWith(1, 0), 188, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.values.clear();
        for (const QString& id : c.hidden)
            defaults.values.insert("agentUsage.visible." + id, false);
        defaults.values.insert("agentUsage.authorized.v2", c.authorized);
        defaults.values.insert("agentUsage.expanded.v1", c.expanded);
        makeView();
        if (c.usage)
            succeed(*c.usage);
        view->applyLayoutForState();
        EXPECT_EQ(view->sizeHint(), QSize(280, c.height));
        EXPECT_EQ(view->height(), c.height);
        EXPECT_EQ(view->visibleAgents().size(), c.rows);
        EXPECT_EQ(view->agentRowFrames().size(), c.rows);
    }
}

TEST_F(AgentUsageMenuViewTest, RendersTheAnswerIntoTheRowAndTheAccordion) {
    authorize(true);
    makeView();
    succeed(usageWith(5, 6));
    view->applyLayoutForState();

    EXPECT_EQ(view->ring("claude-code")->label(), "13%");
    EXPECT_EQ(view->sessionLine().text, QString::fromUtf8("Session 13% · resets 14:05"));
    EXPECT_EQ(view->weeklyLine().text, "Week 80%");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->scopedLine(i).text, QStringLiteral("Model %1: 50% used this week").arg(i));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view->modelName(i).text, QStringLiteral("Alpha %1").arg(i));
        EXPECT_EQ(view->modelTokens(i).text, QString::fromUtf8("1.0K in · 12 out"));
    }
    EXPECT_EQ(defaults.values.value("agentUsage.session.v1"), QVariant(0.125));

    // Frames: the Claude row on top, the accordion's lines 18 apart below it.
    EXPECT_EQ(view->agentRowFrames().value("claude-code"), QRect(0, 4, 280, 56));
    EXPECT_EQ(view->ring("claude-code")->geometry(), QRect(22, 12, 40, 40));
    EXPECT_EQ(view->weeklyLine().frame, QRect(22, 62, 236, 18));
    EXPECT_EQ(view->scopedLine(2).frame, QRect(22, 116, 236, 18));
    const QRect firstTokens = view->modelTokens(0).frame;
    EXPECT_EQ(firstTokens.top(), 136);
    EXPECT_EQ(firstTokens.x() + firstTokens.width(), 280 - 22);
    EXPECT_EQ(view->modelName(0).frame, QRect(22, 136, 236 - firstTokens.width() - 8, 18));
    EXPECT_EQ(view->disconnectButton()->geometry(), QRect(18, 136 + 4 * 18 + 2, 236, 18));
    EXPECT_TRUE(view->disconnectButton()->isVisibleTo(view.get()));
    EXPECT_EQ(view->agentRowFrames().value("gemini"), QRect(0, 4 + 56 + 176, 280, 56));
}

TEST_F(AgentUsageMenuViewTest, LinesBeyondTheAnswerAreEmptyAndHidden) {
    authorize(true);
    makeView();
    AgentUsage usage = usageWith(1, 1);
    usage.weeklyUtilization.reset();
    succeed(usage);
    view->applyLayoutForState();
    EXPECT_EQ(view->weeklyLine().text, "");
    EXPECT_TRUE(view->scopedLine(0).visible);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(view->scopedLine(i).visible);
        EXPECT_TRUE(view->scopedLine(i).frame.isEmpty());
    }
    EXPECT_TRUE(view->modelName(1).frame.isEmpty());
    EXPECT_EQ(view->modelTokens(1).text, "");
}

TEST_F(AgentUsageMenuViewTest, CreationReadsTheStoredStateAndDropsTheOldConsent) {
    authorize(false);
    defaults.values.insert("agentUsage.session.v1", 0.42);
    defaults.values.insert("agentUsage.authorized.v1", true);
    makeView();
    EXPECT_FALSE(defaults.values.contains("agentUsage.authorized.v1"));
    EXPECT_DOUBLE_EQ(view->ring("claude-code")->progress(), 0.42);
    EXPECT_EQ(view->sessionLine().text, QString::fromUtf8("Session —"));
    EXPECT_TRUE(view->sessionLine().visible);
    EXPECT_FALSE(view->creditsButton()->isVisibleTo(view.get()));
    EXPECT_EQ(view->ring("gemini")->label(), QString::fromUtf8("—"));
    EXPECT_EQ(view->placeholderSubtitle("gemini").text, "Coming soon");
    EXPECT_EQ(view->placeholderToolTip("openai"),
              "OpenAI Codex usage monitoring is coming in a future update");

    view->menuWillOpen();
    EXPECT_EQ(provider->fetches, QList<bool>{false});
}

TEST_F(AgentUsageMenuViewTest, WithoutConsentNothingIsFetched) {
    defaults.values.insert("agentUsage.session.v1", 0.42);
    makeView();
    view->menuWillOpen();
    EXPECT_TRUE(provider->fetches.isEmpty());
    EXPECT_EQ(view->ring("claude-code")->label(), QString::fromUtf8("—"));
    EXPECT_TRUE(view->creditsButton()->isVisibleTo(view.get()));
    EXPECT_EQ(view->creditsButton()->text(), "See Claude Credits");
    // The Claude row is hidden by the user: no fetch even with consent.
    authorize(false);
    defaults.values.insert("agentUsage.visible.claude-code", false);
    makeView();
    view->menuWillOpen();
    EXPECT_TRUE(provider->fetches.isEmpty());
}

// What each answer of a routine fetch does to an authorised, expanded view.
TEST_F(AgentUsageMenuViewTest, FetchResultsTable) {
    const struct {
        const char* name;
        Kind kind;
        bool authorized;
        bool expanded;
        bool reconnect;
        const char* credits;
        const char* ringLabel;
        bool sessionKept;
    } cases[] = {
        {"credentials unavailable", Kind::credentialsUnavailable, false, false, false,
         "See Claude Credits", "—", false},
        {"reauthorisation", Kind::reauthorizationRequired, true, false, true, "Reconnect Claude",
         "13%", true},
        {"transient", Kind::transientFailure, true, true, false, "See Claude Credits", "13%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.values.clear();
        authorize(true);
        makeView();
        succeed(usageWith(1, 1));
        view->refresh();
        provider->complete(UsageFetchResult::of(c.kind));
        EXPECT_EQ(view->isAuthorized(), c.authorized);
        EXPECT_EQ(defaults.values.value("agentUsage.authorized.v2"), QVariant(c.authorized));
        EXPECT_EQ(view->isExpanded(), c.expanded);
        EXPECT_EQ(defaults.values.value("agentUsage.expanded.v1"), QVariant(c.expanded));
        EXPECT_EQ(view->needsReconnect(), c.reconnect);
        EXPECT_EQ(view->creditsButton()->text(), c.credits);
        EXPECT_EQ(view->creditsButton()->isVisibleTo(view.get()), !c.authorized || c.reconnect);
        EXPECT_EQ(view->ring("claude-code")->label(), QString::fromUtf8(c.ringLabel));
        EXPECT_EQ(defaults.values.contains("agentUsage.session.v1"), c.sessionKept);
        EXPECT_EQ(toggles, 0);
    }
}

TEST_F(AgentUsageMenuViewTest, ConsentThenConnectAuthorises) {
    makeView();
    view->creditsButton()->click();
    EXPECT_EQ(menuCloses, 1);
    EXPECT_TRUE(consentAsked.isEmpty()); // on the next turn of the event loop
    QCoreApplication::processEvents();
    ASSERT_EQ(consentAsked.size(), 1);
    EXPECT_TRUE(provider->fetches.isEmpty());

    consentAsked.takeFirst()();
    ASSERT_EQ(provider->fetches, QList<bool>{true});
    provider->complete(UsageFetchResult::success(usageWith(0, 0)));
    EXPECT_TRUE(view->isAuthorized());
    EXPECT_EQ(defaults.values.value("agentUsage.authorized.v2"), QVariant(true));
    EXPECT_FALSE(view->creditsButton()->isVisibleTo(view.get()));
    EXPECT_TRUE(view->sessionLine().visible);
}

TEST_F(AgentUsageMenuViewTest, AReconnectFetchesAtOnceWithoutAskingAgain) {
    authorize(false);
    makeView();
    view->refresh();
    provider->complete(UsageFetchResult::of(Kind::reauthorizationRequired));
    view->creditsButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(consentAsked.isEmpty());
    EXPECT_EQ(menuCloses, 0);
    ASSERT_EQ(provider->fetches, (QList<bool>{false, true}));
    provider->complete(UsageFetchResult::success(usageWith(0, 0)));
    EXPECT_FALSE(view->needsReconnect());
    EXPECT_EQ(view->creditsButton()->text(), "See Claude Credits");
}

TEST_F(AgentUsageMenuViewTest, RowClicksToggleOnlyTheAuthorisedClaudeRow) {
    authorize(false);
    makeView();
    clickRow("gemini");
    clickRow("claude-code");
    EXPECT_TRUE(view->isExpanded());
    EXPECT_EQ(defaults.values.value("agentUsage.expanded.v1"), QVariant(true));
    EXPECT_EQ(view->chevronDescription(), "Collapse");
    clickRow("claude-code");
    EXPECT_FALSE(view->isExpanded());
    EXPECT_EQ(toggles, 2);
    using Props = QMap<QString, QString>;
    EXPECT_EQ(tracked,
              (QList<QPair<QString, Props>>{
                  {"agent_row_clicked", Props{{"agent", "gemini"}}},
                  {"agent_row_clicked", Props{{"agent", "claude-code"}, {"expanded", "true"}}},
                  {"agent_row_clicked", Props{{"agent", "claude-code"}, {"expanded", "false"}}}}));

    // While a reconnect is needed the click is reported and changes nothing.
    tracked.clear();
    view->refresh();
    provider->complete(UsageFetchResult::of(Kind::reauthorizationRequired));
    clickRow("claude-code");
    EXPECT_FALSE(view->isExpanded());
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(tracked, (QList<QPair<QString, Props>>{
                           {"agent_row_clicked", Props{{"agent", "claude-code"}}}}));
}

TEST_F(AgentUsageMenuViewTest, DisconnectSignsOutAndTheNextOpeningFetchesNothing) {
    authorize(true);
    makeView();
    succeed(usageWith(1, 1));
    view->applyLayoutForState();
    view->disconnectButton()->click();
    EXPECT_EQ(provider->invalidations, 1);
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(view->isAuthorized());
    EXPECT_FALSE(view->isExpanded());
    EXPECT_EQ(view->sessionLine().text, QString::fromUtf8("Session —"));
    EXPECT_FALSE(defaults.values.contains("agentUsage.session.v1"));

    const int fetches = int(provider->fetches.size());
    view->menuWillOpen();
    EXPECT_EQ(provider->fetches.size(), fetches);
    EXPECT_EQ(view->creditsButton()->text(), "See Claude Credits");
    EXPECT_EQ(view->height(), 176);
}

TEST_F(AgentUsageMenuViewTest, AnAnswerAfterTheViewIsGoneIsIgnored) {
    authorize(false);
    makeView();
    view->refresh();
    const auto completion = provider->completions.takeFirst();
    view.reset();
    completion(UsageFetchResult::success(usageWith(1, 1)));
    EXPECT_FALSE(defaults.values.contains("agentUsage.session.v1"));
}

TEST(AgentUsageConsentAlertTest, AsksBeforeTheLoginIsRead) {
    const std::unique_ptr<QMessageBox> alert(AgentUsageMenuView::makeConsentAlert(nullptr));
    EXPECT_EQ(alert->text(), "Receive Claude usage updates?");
    EXPECT_TRUE(alert->informativeText().contains("~/.claude/.credentials.json"));
    EXPECT_FALSE(alert->informativeText().contains("Keychain"));
    const QList<QAbstractButton*> buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(alert->defaultButton()->text(), "Receive Updates");
    EXPECT_EQ(alert->buttonRole(alert->defaultButton()), QMessageBox::AcceptRole);
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](QAbstractButton* b) {
        return b->text() == "Not Now" && alert->buttonRole(b) == QMessageBox::RejectRole;
    }));
}

} // namespace
} // namespace zorvik
