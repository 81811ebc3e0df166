/*
 * Tests the settings controller for agent visibility against a rig whose host answers channel
 * calls by method name. AgentsRig registers the settings bindings, creates the controller, which
 * loads through "agentsVisibilityGet", and waits until loading ends. Tests then change the host's
 * answers, toggle switches, and check what was sent and what the list shows.
 */
#include "app/features/settings/presentation/AgentsVisibilityController.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "channel/PayloadFormatException.h"
#include "ground/async/FailedFuture.h"

#include "app/settings/SettingsHostRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::waitFor;
using test::waitUntil;

QVariantMap agent(const QString& id, const QString& name, const QVariant& visible) {
    return {{"id", id}, {"name", name}, {"visible", visible}};
}

// Three agents with the last one hidden, so both order and a false flag can be checked.
const QVariantList kAgents{agent("claude-code", "Claude Code", true),
                           agent("gemini", "Gemini CLI", true),
                           agent("openai", "OpenAI Codex", false)};

struct AgentsRig : test::SettingsHostRig {
    explicit AgentsRig(QVariant agents = kAgents) {
        answer("agentsVisibilityGet", agents);
        SettingsBinding::dependencies(engine);
        controller();
        // Construction waits for the first load, so every test starts with the list already
        // loaded.
        EXPECT_TRUE(waitUntil([this] { return !controller().loading(); }));
    }
    AgentsVisibilityController& controller() {
        return engine.services().find<AgentsVisibilityController>();
    }
    bool visible(int index) { return controller().agents().at(index).visible; }
};

TEST(AgentsVisibilityControllerTest, LoadsTheHostsListInOrder) {
    AgentsRig rig;
    ASSERT_EQ(rig.controller().agents().size(), 3);
    EXPECT_EQ(rig.controller().agents()[1], (AgentVisibility{"gemini", "Gemini CLI", true}));
    EXPECT_FALSE(rig.visible(2));

    // A null answer loads as an empty list instead of failing.
    AgentsRig none{QVariant()};
    EXPECT_TRUE(none.controller().agents().isEmpty());
}

TEST(AgentsVisibilityControllerTest, AnEntryWithAStringVisibleFailsTheWholeLoad) {
    AgentsRig rig;
    // A single non-bool "visible" fails the whole reload; the three agents from the first load
    // stay as they were.
    rig.answer("agentsVisibilityGet", QVariantList{agent("claude-code", "Claude Code", true),
                                                   agent("gemini", "Gemini CLI", QString("yes"))});
    QFuture<void> load = rig.controller().load();
    ASSERT_TRUE(waitFor(load));
    try {
        load.waitForFinished();
        FAIL() << "the load succeeded";
    } catch (const PayloadFormatException& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "AgentVisibilityModel payload inválido: se esperaba bool en \"visible\", se "
                  "recibió String (yes)");
    }
    EXPECT_EQ(rig.controller().agents().size(), 3);
    EXPECT_FALSE(rig.controller().loading());
}

TEST(AgentsVisibilityControllerTest, TheSwitchMovesAtOnceAndTheHostsAnswerWins) {
    AgentsRig rig;
    rig.controller().toggle("gemini", true);
    // Toggling to the value already shown sends nothing, so only the first load appears in the
    // calls.
    EXPECT_EQ(rig.methods(), QStringList({"agentsVisibilityGet"})) << "no change, nothing sent";

    // The host stores another value than asked for.
    rig.controller().toggle("openai", true);
    // The switch moves at once, before the host has answered.
    EXPECT_TRUE(rig.visible(2)) << "before the answer";
    ASSERT_TRUE(waitUntil([&] { return rig.pending.size() == 1; }));
    EXPECT_EQ(rig.calls.last().arguments,
              QVariant(QVariantMap{{"id", "openai"}, {"visible", true}}));
    // The host answers false, and that stored value replaces the true shown so far.
    rig.answerPending("agentVisibilitySet", QVariantMap{{"id", "openai"}, {"visible", false}});
    ASSERT_TRUE(waitUntil([&] { return !rig.visible(2); }));
}

TEST(AgentsVisibilityControllerTest, ARefusedOrUnreadableChangeEndsOnTheHostsValue) {
    struct Case {
        const char* name;
        std::function<void(AgentsRig&)> hostAnswer;
        bool hostHolds;
    };
    // Whether the change is refused or answered without "visible", the controller reloads with
    // agentsVisibilityGet and ends on the value the host holds.
    const Case cases[] = {
        {"refused", [](AgentsRig& r) { r.refuse("agentVisibilitySet", "invalid", "no"); }, true},
        // Stored by the host, but its answer is lost: the switch follows the host, not its
        // own value from before.
        {"answer without visible",
         [](AgentsRig& r) {
             r.answer("agentVisibilitySet", QVariantMap{{"id", "gemini"}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentsRig rig;
        c.hostAnswer(rig);
        rig.answer("agentsVisibilityGet", QVariantList{agent("claude-code", "Claude Code", true),
                                                       agent("gemini", "Gemini CLI", c.hostHolds)});
        ASSERT_TRUE(waitFor(rig.controller().toggle("gemini", false)));
        EXPECT_EQ(rig.visible(1), c.hostHolds);
        EXPECT_EQ(rig.methods().last(), "agentsVisibilityGet");
    }
}

} // namespace
} // namespace zorvik
