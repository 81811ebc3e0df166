#include "app/features/ai_assist/data/GemmaInferenceEngine.h"
#include "ground/async/FailedFuture.h"
#include "support/FakeModelRuntime.h"
#include "support/FutureWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::FakeModelRuntime;
using test::waitFor;
using test::waitUntil;

constexpr qint64 kSize = 4096;

// What a reader of a stream saw, each event tagged with the stream's name.
struct StreamLog {
    QStringList events;
    bool closed = false;

    void follow(GenerationStream& stream, const QString& name) {
        QObject::connect(&stream, &GenerationStream::piece,
                         [this, name](const QString& text) { events << name + ":" + text; });
        QObject::connect(&stream, &GenerationStream::finished, [this, name] {
            events << name + ":done";
            closed = true;
        });
        QObject::connect(&stream, &GenerationStream::failed, [this, name](const QString& message) {
            events << name + ":error " + message;
            closed = true;
        });
    }
};

class GemmaInferenceEngineTest : public ::testing::Test {
protected:
    static ModelDescriptor descriptor(qint64 expectedSize = kSize) {
        return {"model.gguf", QUrl("https://models.test/model.gguf"), expectedSize, {}};
    }

    std::unique_ptr<GemmaInferenceEngine> makeEngine(qint64 expectedSize = kSize) {
        return std::make_unique<GemmaInferenceEngine>(
            &runtime, ModelProfile::gemma(descriptor(expectedSize)));
    }

    // A model installed in an earlier run, with a file of the given size.
    void installEarlier(qint64 fileSize, qint64 recordedSize) {
        const QString path = runtime.downloadedModelPath("model.gguf");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(fileSize));
        runtime.setRecord(ModelInstallRecord{"model.gguf", path, true, recordedSize});
    }

    static std::optional<QString> outcome(const QFuture<void>& future) {
        EXPECT_TRUE(waitFor(future));
        return failureOf(future);
    }

    void ready(GemmaInferenceEngine& engine) {
        ASSERT_EQ(outcome(engine.ensureReady()), std::nullopt);
        runtime.clearCalls();
    }

    QTemporaryDir dir;
    FakeModelRuntime runtime{dir.path()};
};

TEST_F(GemmaInferenceEngineTest, WrongSizeIsRepairedOnceThenReported) {
    const QString mismatch = "Downloaded model size mismatch for model.gguf: expected 4096 bytes, "
                             "got 10 after a retry. The download is likely truncated by a flaky "
                             "connection — try again later.";
    const struct {
        QList<qint64> sizes;
        std::optional<QString> error;
    } cases[] = {
        {{kSize - 1, kSize}, std::nullopt},
        {{kSize - 1, 10}, mismatch},
    };
    for (const auto& c : cases) {
        runtime.setRecord(std::nullopt);
        runtime.clearCalls();
        runtime.script.downloadSizes = c.sizes;
        auto engine = makeEngine();
        QList<int> progress;
        EXPECT_EQ(outcome(engine->ensureDownloaded([&](int p) { progress << p; })), c.error);
        EXPECT_EQ(runtime.callCount("uninstall"), 1);
        EXPECT_EQ(runtime.callCount("installFromNetwork"), 2);
        EXPECT_EQ(progress, QList<int>({0, 50, 100, 0, 50, 100}));
        EXPECT_EQ(engine->downloadFailed(), c.error.has_value());
        EXPECT_FALSE(engine->downloading());
        EXPECT_EQ(engine->downloadProgress(), std::nullopt);
    }
}

TEST_F(GemmaInferenceEngineTest, ProgressIsVisibleWhileDownloading) {
    auto engine = makeEngine();
    std::optional<int> seen;
    QFuture<void> done = engine->ensureDownloaded([&](int p) {
        if (p == 50)
            seen = engine->downloadProgress();
    });
    EXPECT_FALSE(done.isFinished());
    EXPECT_EQ(outcome(done), std::nullopt);
    EXPECT_EQ(seen, 50);
    EXPECT_FALSE(engine->downloadFailed());
}

TEST_F(GemmaInferenceEngineTest, DownloadedOnlyWithARecordAndTheExpectedSize) {
    const struct {
        qint64 expected;
        qint64 fileSize;
        qint64 recordedSize;
        bool withRecord;
        bool downloaded;
    } cases[] = {
        {kSize, kSize, kSize, true, true},
        {kSize, kSize - 1, kSize - 1, true, false},
        {kSize, kSize, kSize, false, false},
        // Expected size 0: the size recorded at install counts.
        {0, 5000, 5000, true, true},
        {0, 4999, 5000, true, false},
    };
    for (const auto& c : cases) {
        installEarlier(c.fileSize, c.recordedSize);
        if (!c.withRecord)
            runtime.setRecord(std::nullopt);
        auto engine = makeEngine(c.expected);
        QFuture<bool> downloaded = engine->isModelDownloaded();
        ASSERT_TRUE(waitFor(downloaded));
        EXPECT_EQ(downloaded.result(), c.downloaded) << c.fileSize << " " << c.withRecord;
    }
}

TEST_F(GemmaInferenceEngineTest, ACorrectInstalledFileIsUsedWithoutDownloading) {
    installEarlier(kSize, kSize);
    auto engine = makeEngine();
    EXPECT_EQ(outcome(engine->ensureReady()), std::nullopt);
    EXPECT_EQ(runtime.callCount("installFromNetwork"), 0);
    EXPECT_EQ(runtime.callCount("openActiveModel 4096"), 1);
    EXPECT_TRUE(engine->hasModel());
}

TEST_F(GemmaInferenceEngineTest, ConcurrentCallersJoinTheOneDownloadAndLoad) {
    auto engine = makeEngine();
    QList<int> first, second;
    QFuture<void> a = engine->ensureDownloaded([&](int p) { first << p; });
    QFuture<void> b = engine->ensureDownloaded([&](int p) { second << p; });
    EXPECT_EQ(outcome(a), std::nullopt);
    EXPECT_EQ(outcome(b), std::nullopt);
    EXPECT_EQ(runtime.callCount("installFromNetwork"), 1);
    EXPECT_EQ(first, QList<int>({0, 50, 100}));
    EXPECT_EQ(second, first);

    QFuture<void> c = engine->ensureReady();
    QFuture<void> d = engine->ensureReady();
    EXPECT_TRUE(engine->preparing());
    EXPECT_EQ(outcome(c), std::nullopt);
    EXPECT_EQ(outcome(d), std::nullopt);
    EXPECT_EQ(runtime.callCount("openActiveModel"), 1);
    EXPECT_FALSE(engine->preparing());
}

TEST_F(GemmaInferenceEngineTest, AModelWhoseFileWentMissingIsRepairedOnce) {
    auto engine = makeEngine();
    ASSERT_EQ(outcome(engine->ensureDownloaded()), std::nullopt);
    QFile::remove(runtime.downloadedModelPath("model.gguf"));
    runtime.clearCalls();

    EXPECT_EQ(outcome(engine->ensureReady()), std::nullopt);
    EXPECT_EQ(runtime.callCount("uninstall"), 1);
    EXPECT_EQ(runtime.callCount("installFromNetwork"), 1);
    EXPECT_EQ(runtime.callCount("openActiveModel"), 2);
    EXPECT_TRUE(engine->hasModel());
}

TEST_F(GemmaInferenceEngineTest, OpenFailuresArePassedOnAfterAtMostOneRepair) {
    // Only a typed missing model is repaired, whatever another failure's text says.
    const QString missing = "Model model.gguf is no longer installed";
    const struct {
        QStringList failures;
        bool typedMissing;
        int opens;
    } cases[] = {
        {{missing, missing}, true, 2},
        {{missing}, false, 1},
        {{"out of memory"}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures.first().toStdString());
        installEarlier(kSize, kSize);
        runtime.clearCalls();
        runtime.script.openFailures = c.failures;
        runtime.script.openFailuresAreMissing = c.typedMissing;
        auto engine = makeEngine();
        EXPECT_EQ(outcome(engine->ensureReady()), c.failures.last());
        EXPECT_EQ(runtime.callCount("openActiveModel"), c.opens);
        EXPECT_FALSE(engine->preparing());
        EXPECT_FALSE(engine->hasModel());
    }
}

TEST_F(GemmaInferenceEngineTest, LocalModesInstallTheFileOrSayWhereItBelongs) {
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir.path().toUtf8());
    auto engine = std::make_unique<GemmaInferenceEngine>(
        &runtime, ModelProfile::gemma(descriptor()), ProvisioningMode::sideload);
    const QString path = dir.path() + "/zorvik-models/model.gguf";
    EXPECT_EQ(engine->modelPath(), path);
    EXPECT_EQ(outcome(engine->ensureDownloaded()),
              "Model not found at " + path +
                  ". Place model.gguf there (development sideload mode).");

    ASSERT_TRUE(QDir().mkpath(dir.path() + "/zorvik-models"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(10));
    EXPECT_EQ(outcome(engine->ensureDownloaded()), std::nullopt);
    EXPECT_EQ(runtime.callCount("installFromFile " + path), 1);
    EXPECT_EQ(runtime.callCount("installFromNetwork"), 0);
    qputenv("HOME", home);
}

TEST_F(GemmaInferenceEngineTest, WithoutARuntimeTheModelIsNeverAvailable) {
    GemmaInferenceEngine engine(nullptr, ModelProfile::gemma(descriptor()));
    QFuture<bool> downloaded = engine.isModelDownloaded();
    ASSERT_TRUE(waitFor(downloaded));
    EXPECT_FALSE(downloaded.result());
    EXPECT_EQ(outcome(engine.ensureReady()),
              QString("The on-device model runtime is not available."));
    EXPECT_TRUE(engine.downloadFailed());
}

TEST_F(GemmaInferenceEngineTest, GenerationsRunOneAfterAnother) {
    auto engine = makeEngine();
    ready(*engine);
    StreamLog log;
    auto first = engine->generate("one", {0.2, 1024, 0.95});
    auto second = engine->generate("two", {0.7, 1024, 0.95});
    log.follow(*first, "1");
    log.follow(*second, "2");
    QFuture<void> chain = engine->generationChain();
    // When the first has ended, the second still counts as generating.
    bool generatingAfterFirst = false;
    bool chainDoneAfterFirst = true;
    QObject::connect(first.get(), &GenerationStream::finished, [&] {
        generatingAfterFirst = engine->generating();
        chainDoneAfterFirst = chain.isFinished();
    });

    ASSERT_TRUE(waitFor(chain));
    EXPECT_TRUE(generatingAfterFirst);
    EXPECT_FALSE(chainDoneAfterFirst);
    EXPECT_FALSE(engine->generating());
    EXPECT_EQ(log.events, QStringList({"1:Hello", "1:, ", "1:world", "1:done", "2:Hello", "2:, ",
                                       "2:world", "2:done"}));
    EXPECT_EQ(runtime.calls(), QStringList({"createConversation 0.2", "sendQuery one", "close",
                                            "createConversation 0.7", "sendQuery two", "close"}));
}

TEST_F(GemmaInferenceEngineTest, FailuresArriveOnTheStream) {
    auto engine = makeEngine();
    StreamLog notReady;
    auto early = engine->generate("x", {});
    notReady.follow(*early, "s");
    ASSERT_TRUE(waitUntil([&] { return notReady.closed; }));
    EXPECT_EQ(notReady.events,
              QStringList({"s:error Engine not ready. Call ensureReady() first."}));

    ready(*engine);
    runtime.script.generationFailures = {"decode failed"};
    StreamLog failed;
    auto stream = engine->generate("x", {});
    failed.follow(*stream, "s");
    ASSERT_TRUE(waitFor(engine->generationChain()));
    EXPECT_EQ(failed.events, QStringList({"s:Hello", "s:, ", "s:world", "s:error decode failed"}));
    EXPECT_EQ(runtime.openConversations(), 0);
}

TEST_F(GemmaInferenceEngineTest, CancelBeforeTheConversationExistsSendsNoQuery) {
    auto engine = makeEngine();
    ready(*engine);
    StreamLog log;
    auto stream = engine->generate("x", {});
    log.follow(*stream, "s");
    EXPECT_TRUE(waitFor(engine->cancel()));
    ASSERT_TRUE(waitFor(engine->generationChain()));
    EXPECT_EQ(log.events, QStringList({"s:done"}));
    EXPECT_EQ(runtime.callCount("sendQuery"), 0);
    EXPECT_EQ(runtime.openConversations(), 0);
}

TEST_F(GemmaInferenceEngineTest, CancelMidStreamKeepsThePiecesBeforeTheStop) {
    auto engine = makeEngine();
    ready(*engine);
    runtime.script.holdPieces = true;
    StreamLog log;
    auto stream = engine->generate("x", {});
    log.follow(*stream, "s");
    runtime.releasePieces(1);
    ASSERT_TRUE(waitUntil([&] { return log.events.size() == 1; }));
    EXPECT_TRUE(waitFor(engine->cancel()));
    runtime.releasePieces(5);
    ASSERT_TRUE(waitFor(engine->generationChain()));
    EXPECT_EQ(log.events, QStringList({"s:Hello", "s:done"}));
    EXPECT_EQ(runtime.callCount("stop"), 1);
    EXPECT_EQ(runtime.openConversations(), 0);
}

TEST_F(GemmaInferenceEngineTest, AReaderThatLeavesStopsTheReadingAndTheConversationCloses) {
    auto engine = makeEngine();
    ready(*engine);
    StreamLog log;
    auto stream = engine->generate("x", {});
    log.follow(*stream, "s");
    QObject::connect(stream.get(), &GenerationStream::piece, [&] { stream->cancel(); });
    ASSERT_TRUE(waitFor(engine->generationChain()));
    EXPECT_EQ(log.events, QStringList({"s:Hello"}));
    EXPECT_EQ(runtime.openConversations(), 0);
    EXPECT_TRUE(runtime.calls().contains("close"));
    EXPECT_FALSE(runtime.calls().contains("destroyed inside its own signal"));
}

} // namespace
} // namespace zorvik
