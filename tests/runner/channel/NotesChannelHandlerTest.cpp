#include "runner/channel/NotesChannelHandler.h"

#include "platform/fake/RecordingUrlOpener.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/relays/TranslationRelay.h"
#include "support/RecordingChannel.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;
using test::RecordingChannel;

namespace {

// The notes channel with only the notes switch in its chain, and the translate panel's channel
// behind the relay.
class NotesChannelHandlerTest : public ::testing::Test {
protected:
    NotesChannelHandlerTest() {
        MethodChannel::link(notesHost, notes.channel);
        MethodChannel::link(*panelHost, panel->channel);
        relay.notesChannel = &notesHost;
        relay.panelChannel = panelHost.get();
        HostMethodRouter chain;
        chain.add([this](const MethodCall& call, const MethodChannel::Reply& answer) {
            return handler.handle(call, answer);
        });
        chain.install(notesHost);
    }

    TranslationRelay relay;
    RecordingUrlOpener opener;
    int quits = 0;
    NotesChannelHandler handler{relay, &opener, [this] { ++quits; }};
    MethodChannel notesHost{QStringLiteral("com.zorvik.app/menu")};
    RecordingChannel notes;
    std::unique_ptr<MethodChannel> panelHost =
        std::make_unique<MethodChannel>(QStringLiteral("com.zorvik.app/menu"));
    std::unique_ptr<RecordingChannel> panel = std::make_unique<RecordingChannel>();
};

void expectNullAnswer(const std::optional<MethodResult>& result, const QString& what) {
    ASSERT_TRUE(result) << what.toStdString();
    EXPECT_TRUE(result->isSuccess()) << what.toStdString();
    EXPECT_TRUE(result->value.isNull()) << what.toStdString();
}

} // namespace

TEST_F(NotesChannelHandlerTest, HeadlessRepliesReachThePanelWithTheDefaultsApplied) {
    const struct {
        const char* method;
        QVariant arguments;
        const char* sent;
        QVariant sentArguments;
    } cases[] = {
        {"headlessTranslateToken", QVariantMap{{"token", "Ho"}, {"gen", 3}}, "translateToken",
         QVariantMap{{"token", "Ho"}, {"gen", qint64(3)}}},
        {"headlessTranslateToken", QVariantMap{{"token", 5}, {"gen", "3"}}, "translateToken",
         QVariantMap{{"token", ""}, {"gen", qint64(0)}}},
        {"headlessTranslateDone", QVariantMap{{"gen", 4}}, "translateDone",
         QVariantMap{{"gen", qint64(4)}}},
        {"headlessTranslateDone", QStringLiteral("4"), "translateDone",
         QVariantMap{{"gen", qint64(0)}}},
        {"headlessTranslateError", QVariant(), "translateError",
         QVariantMap{{"message", "Translation failed. Try again."}, {"gen", qint64(0)}}},
        {"headlessTranslateError", QVariantMap{{"message", "Sin modelo"}, {"gen", 2}},
         "translateError", QVariantMap{{"message", "Sin modelo"}, {"gen", qint64(2)}}},
        {"headlessShowEditorText", QVariantMap{{"text", "hola"}}, "translateShow",
         QVariantMap{{"text", "hola"}, {"mode", "translate"}, {"source", "editor"}}},
        {"headlessShowEditorText", QVariantMap{{"text", "x"}, {"mode", "improve"}}, "translateShow",
         QVariantMap{{"text", "x"}, {"mode", "improve"}, {"source", "editor"}}},
        {"headlessDismissPanel", QVariantMap{{"ignored", true}}, "translateDismiss", QVariant()},
    };
    for (const auto& c : cases) {
        panel->calls.clear();
        expectNullAnswer(notes.call(c.method, c.arguments), c.method);
        ASSERT_TRUE(test::waitUntil([&] { return !panel->calls.isEmpty(); })) << c.method;
        EXPECT_EQ(panel->methods(), QStringList{c.sent}) << c.method;
        EXPECT_EQ(panel->calls.first().arguments, c.sentArguments) << c.method;
    }
}

TEST_F(NotesChannelHandlerTest, ARelayToAGonePanelChannelIsDroppedAndStillAnswered) {
    panelHost.reset(); // the panel's end stays, so it would see anything sent after all
    for (const char* method :
         {"headlessTranslateToken", "headlessTranslateDone", "headlessTranslateError",
          "headlessShowEditorText", "headlessDismissPanel"})
        expectNullAnswer(notes.call(method, QVariantMap{{"gen", 1}}), method);
    // A send would have been queued before its call's answer, so it would be here by now.
    EXPECT_TRUE(panel->calls.isEmpty());
}

TEST_F(NotesChannelHandlerTest, OpenUrlOpensOnlyWebAndMailLinks) {
    const struct {
        const char* name;
        QVariant argument;
        bool opens;
    } cases[] = {
        {"https", QStringLiteral("https://example.org/a?b=1"), true},
        {"http upper case", QStringLiteral("HTTP://EXAMPLE.ORG/"), true},
        {"ftp", QStringLiteral("ftp://example.org/file.txt"), true},
        {"mailto", QStringLiteral("mailto:ana@example.org"), true},
        {"a number", QVariant(qint64(42)), false},
        {"no argument", QVariant(), false},
        {"empty", QString(), false},
        {"not a url", QStringLiteral("not a url"), false},
        {"a path", QStringLiteral("/etc/passwd"), false},
        {"file", QStringLiteral("file:///etc/passwd"), false},
        {"javascript", QStringLiteral("javascript:alert(1)"), false},
        {"smb", QStringLiteral("smb://server/share"), false},
        {"bytes", QByteArray("https://example.org/"), false},
        {"a map", QVariantMap{{"url", "https://example.org/"}}, false},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        const auto result = notes.call("openUrl", c.argument);
        ASSERT_TRUE(result) << c.name;
        if (c.opens) {
            EXPECT_TRUE(result->isSuccess()) << c.name;
            EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(c.argument.toString())}) << c.name;
            continue;
        }
        ASSERT_TRUE(result->isError()) << c.name;
        EXPECT_EQ(result->errorCode, "BAD_ARGS") << c.name;
        EXPECT_EQ(result->errorMessage.toString(), "openUrl requiere una URL válida") << c.name;
        EXPECT_TRUE(result->errorDetails.isNull()) << c.name;
        EXPECT_TRUE(opener.opened.isEmpty()) << c.name;
    }
}

TEST_F(NotesChannelHandlerTest, QuitAnswersBeforeItQuits) {
    QStringList order;
    NotesChannelHandler quitting(relay, &opener, [&] { order << "quit"; });
    const bool taken = quitting.handle({"quit", {}}, [&](const MethodResult& r) {
        order << (r.isSuccess() && r.value.isNull() ? "null answer" : "other answer");
    });
    EXPECT_TRUE(taken);
    EXPECT_EQ(order, (QStringList{"null answer", "quit"}));
}

TEST_F(NotesChannelHandlerTest, MethodsOfOtherHandlersAreLeftUntouched) {
    for (const char* method : {"hotkeysGet", "updateState", "agentsVisibilityGet",
                               "clipboardHidePanel", "translateRequest", "clipboardOpenUrl"}) {
        bool answered = false;
        const bool taken =
            handler.handle({method, {}}, [&](const MethodResult&) { answered = true; });
        EXPECT_FALSE(taken) << method;
        EXPECT_FALSE(answered) << method;
    }
    EXPECT_EQ(quits, 0);
}
