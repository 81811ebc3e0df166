#include "runner/agents/AgentVisibilityChannelHandlers.h"

#include "platform/fake/MemoryKeyValueStore.h"
#include "platform/linux/JsonFileKeyValueStore.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace zorvik {
namespace {

const QString kInvalidMessage =
    QStringLiteral("agentVisibilitySet requiere un id de agente válido y visible booleano");

struct Answered {
    bool handled = false;
    int answers = 0;
    MethodResult result;
};

Answered call(AgentVisibilityChannelHandlers& handlers, const QString& method,
              const QVariant& arguments = {}) {
    Answered out;
    out.handled = handlers.handle({method, arguments}, [&out](const MethodResult& r) {
        ++out.answers;
        out.result = r;
    });
    return out;
}

QVariantList listOf(bool claude, bool gemini, bool openai) {
    return {QVariantMap{{"id", "claude-code"}, {"name", "Claude Code"}, {"visible", claude}},
            QVariantMap{{"id", "gemini"}, {"name", "Gemini CLI"}, {"visible", gemini}},
            QVariantMap{{"id", "openai"}, {"name", "OpenAI Codex"}, {"visible", openai}}};
}

TEST(AgentVisibilityChannelHandlersTest, OtherMethodsGoToTheNextHandler) {
    MemoryKeyValueStore store;
    AgentVisibilityChannelHandlers handlers(store);
    const Answered other = call(handlers, "hotkeysGet");
    EXPECT_FALSE(other.handled);
    EXPECT_EQ(other.answers, 0);
}

TEST(AgentVisibilityChannelHandlersTest, GetListsTheRegistryInOrderWithTheVisibilityRule) {
    MemoryKeyValueStore store;
    AgentVisibilityChannelHandlers handlers(store);
    const Answered fresh = call(handlers, "agentsVisibilityGet", QVariantMap{{"ignored", 1}});
    ASSERT_TRUE(fresh.handled);
    EXPECT_EQ(fresh.answers, 1);
    EXPECT_EQ(fresh.result.value.toList(), listOf(true, true, true));

    // Only a boolean false hides: a hand-written string or number leaves the agent shown.
    store.values.insert("agentUsage.visible.claude-code", QStringLiteral("false"));
    store.values.insert("agentUsage.visible.gemini", false);
    store.values.insert("agentUsage.visible.openai", qint64(0));
    EXPECT_EQ(call(handlers, "agentsVisibilityGet").result.value.toList(),
              listOf(true, false, true));
}

TEST(AgentVisibilityChannelHandlersTest, SetStoresTheBooleanAndAnswersIt) {
    MemoryKeyValueStore store;
    AgentVisibilityChannelHandlers handlers(store);
    const Answered set =
        call(handlers, "agentVisibilitySet", QVariantMap{{"id", "gemini"}, {"visible", false}});
    ASSERT_TRUE(set.handled);
    EXPECT_EQ(set.answers, 1);
    ASSERT_TRUE(set.result.isSuccess());
    EXPECT_EQ(set.result.value.toMap(), (QVariantMap{{"id", "gemini"}, {"visible", false}}));
    EXPECT_EQ(store.values.value("agentUsage.visible.gemini").typeId(), QMetaType::Bool);
    EXPECT_EQ(call(handlers, "agentsVisibilityGet").result.value.toList(),
              listOf(true, false, true));
}

TEST(AgentVisibilityChannelHandlersTest, BadArgumentsAreRefusedAndStoreNothing) {
    const struct {
        const char* name;
        QVariant arguments;
    } cases[] = {
        {"no arguments", {}},
        {"not a map", QVariantList{"gemini", false}},
        {"id missing", QVariantMap{{"visible", false}}},
        {"id not a string", QVariantMap{{"id", qint64(2)}, {"visible", false}}},
        {"id of another case", QVariantMap{{"id", "Gemini"}, {"visible", false}}},
        {"id with a blank", QVariantMap{{"id", "gemini "}, {"visible", false}}},
        {"id not in the registry", QVariantMap{{"id", "copilot"}, {"visible", false}}},
        {"visible missing", QVariantMap{{"id", "gemini"}}},
        {"visible a string", QVariantMap{{"id", "gemini"}, {"visible", "false"}}},
        {"visible a number", QVariantMap{{"id", "gemini"}, {"visible", qint64(0)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryKeyValueStore store;
        AgentVisibilityChannelHandlers handlers(store);
        const Answered set = call(handlers, "agentVisibilitySet", c.arguments);
        EXPECT_TRUE(set.handled);
        EXPECT_EQ(set.answers, 1);
        EXPECT_TRUE(set.result.isError());
        EXPECT_EQ(set.result.errorCode, "invalid");
        EXPECT_EQ(set.result.errorMessage, QVariant(kInvalidMessage));
        EXPECT_FALSE(set.result.errorDetails.isValid());
        EXPECT_TRUE(store.values.isEmpty());
    }
}

TEST(AgentVisibilityChannelHandlersTest, AFailedWriteAnswersTheValueStillStored) {
    MemoryKeyValueStore store;
    store.failWrites = true;
    AgentVisibilityChannelHandlers handlers(store);
    const Answered set =
        call(handlers, "agentVisibilitySet", QVariantMap{{"id", "openai"}, {"visible", false}});
    EXPECT_EQ(set.result.value.toMap(), (QVariantMap{{"id", "openai"}, {"visible", true}}));
}

TEST(AgentVisibilityChannelHandlersTest, FlagsKeepTheirTypeAcrossARestart) {
    QTemporaryDir dir;
    const QString path = dir.filePath("user-defaults.json");
    {
        JsonFileKeyValueStore store(path);
        AgentVisibilityChannelHandlers handlers(store);
        call(handlers, "agentVisibilitySet",
             QVariantMap{{"id", "claude-code"}, {"visible", false}});
        call(handlers, "agentVisibilitySet", QVariantMap{{"id", "openai"}, {"visible", true}});
    }
    JsonFileKeyValueStore store(path);
    EXPECT_EQ(store.value("agentUsage.visible.claude-code").typeId(), QMetaType::Bool);
    EXPECT_EQ(store.value("agentUsage.visible.openai").typeId(), QMetaType::Bool);
    AgentVisibilityChannelHandlers handlers(store);
    const QVariantList after = call(handlers, "agentsVisibilityGet").result.value.toList();
    EXPECT_EQ(after, listOf(false, true, true));
    for (const QVariant& agent : after)
        EXPECT_EQ(agent.toMap().value("visible").typeId(), QMetaType::Bool);
}

} // namespace
} // namespace zorvik
