/*
 * Holds the scripted runtime that the engine's tests use to the same contract as the real runtime.
 * The fixture's open registers an install record for a file in a temporary folder, creates that
 * file and opens it. Tests set runtime_.script before acting and release held pieces by hand. They
 * then compare what was emitted and the log of calls the runtime keeps.
 */
#include "support/FakeModelRuntime.h"

#include "app/model_runtime/FutureFailure.h"
#include "support/FutureWait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::failureMessage;
using zorvik::test::FakeModelRuntime;
using zorvik::test::runQueuedEvents;
using zorvik::test::waitFor;
using zorvik::test::waitUntil;

namespace {

// The fake stands in for the runtime in the engine's tests, so it must keep the same contract.
class FakeModelRuntimeTest : public ::testing::Test {
protected:
    std::shared_ptr<RuntimeModel> open() {
        runtime_.setRecord(ModelInstallRecord{"m.gguf", model_.filePath("m.gguf"), true, 0});
        // The file must exist: once it is gone, openActiveModel fails with "no longer installed",
        // as the download test below shows.
        QFile(model_.filePath("m.gguf")).open(QIODevice::WriteOnly);
        auto opened = runtime_.openActiveModel(4096);
        EXPECT_TRUE(waitFor(opened));
        return opened.result();
    }

    QTemporaryDir model_;
    FakeModelRuntime runtime_{model_.path()};
};

TEST_F(FakeModelRuntimeTest, HeldPiecesComeOnReleaseAndStopEndsTheAnswer) {
    runtime_.script.pieces = {"a", "b", "c"};
    // Held pieces wait until releasePieces lets them out, a given number at a time.
    runtime_.script.holdPieces = true;
    auto conversation = open()->createConversation(0.2);
    QStringList pieces;
    int finished = 0;
    QObject::connect(conversation.get(), &RuntimeConversation::piece,
                     [&](const QString& p) { pieces << p; });
    QObject::connect(conversation.get(), &RuntimeConversation::finished, [&] { ++finished; });

    ASSERT_TRUE(waitFor(conversation->sendQuery("prompt")));
    runtime_.releasePieces(1);
    ASSERT_TRUE(waitUntil([&] { return pieces.size() == 1; }));
    // The stop resolves after the first piece; the two released after it must not arrive, and
    // finished still comes exactly once.
    ASSERT_TRUE(waitFor(conversation->stop()));
    runtime_.releasePieces(2);
    runQueuedEvents();
    EXPECT_EQ(pieces, QStringList{"a"});
    EXPECT_EQ(finished, 1);
    // Calls before createConversation come from open, so the log is compared from there on.
    EXPECT_EQ(runtime_.calls().mid(runtime_.calls().indexOf("createConversation 0.2")),
              (QStringList{"createConversation 0.2", "sendQuery prompt", "stop"}));
}

TEST_F(FakeModelRuntimeTest, DownloadsScriptedSizesAndFailsOnRequest) {
    runtime_.script.downloadSizes = {10};
    // The first install fails with the scripted message; the second writes the 10 scripted bytes
    // and records that size.
    runtime_.script.installFailures = {"network down"};
    const ModelDescriptor model{"m.gguf", QUrl("https://example.com/m.gguf"), 0, {}};
    EXPECT_EQ(failureMessage(runtime_.installFromNetwork(model, {})), "network down");

    QList<int> progress;
    EXPECT_EQ(failureMessage(runtime_.installFromNetwork(model, [&](int p) { progress << p; })),
              "");
    // Progress of a 10-byte download is reported at its start, half way and its end.
    EXPECT_EQ(progress, (QList<int>{0, 50, 100}));
    EXPECT_EQ(QFileInfo(runtime_.downloadedModelPath("m.gguf")).size(), 10);
    ASSERT_TRUE(runtime_.record().has_value());
    EXPECT_EQ(runtime_.record()->size, 10);

    QFile::remove(runtime_.downloadedModelPath("m.gguf"));
    EXPECT_TRUE(failureMessage(runtime_.openActiveModel(4096)).contains("no longer installed"));
    // The failed install counts as a call too.
    EXPECT_EQ(runtime_.callCount("installFromNetwork"), 2);
}

} // namespace
