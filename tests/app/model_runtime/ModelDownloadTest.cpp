/*
 * Drives model downloads over HTTP against a local Python server from the test fixtures. One
 * server is shared by the whole suite because its start is slow. Tests install through
 * LlamaModelRuntime with a DownloadPolicy tuned for speed, or build a ModelDownload directly. They
 * then read the server's log of requests by key to see whether a cut transfer was continued with a
 * Range request or started over. Cases cover a stored file and its record, resuming, failures with
 * their messages and no file left behind, host lookup before connecting, the engine's one fresh
 * retry, uninstall, and file names that climb out of the model folder.
 */
#include "app/core/model_runtime/ModelDownload.h"
#include "app/core/model_runtime/LlamaModelRuntime.h"
#include "app/features/ai_assist/data/GemmaInferenceEngine.h"

#include "app/model_runtime/FutureFailure.h"
#include "support/FutureWait.h"
#include "support/ManualClock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace zorvik;
using namespace std::chrono_literals;
using zorvik::test::failureMessage;
using zorvik::test::waitFor;

namespace {

// The download server of tests/fixtures/model_runtime, on 127.0.0.1, for as long as it lives.
class ModelServer {
public:
    // 3 MiB plus 17 bytes, 3145745 in all, the size the engine's failure message quotes below.
    static constexpr qint64 kSize = 3 * 1024 * 1024 + 17;

    // The server prints its port as its first line; a failed start or no output leaves port_ at 0,
    // and SetUp then fails every test.
    ModelServer() {
        process_.start("python3", {QString(ZORVIK_FIXTURES_DIR) + "/model_runtime/model_server.py",
                                   QString::number(kSize)});
        // A loaded machine starting several of these at once has taken over 10 s.
        if (process_.waitForStarted() && process_.waitForReadyRead(60000))
            port_ = process_.readLine().trimmed().toInt();
    }
    // Killed, not asked to stop; waitForFinished reaps the process.
    ~ModelServer() {
        process_.kill();
        process_.waitForFinished();
    }

    bool isRunning() const { return port_ > 0; }
    QUrl url(const QString& path) const {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }
    // Rebuilds the body the tests expect from the server: "GGUF" in the first four bytes, then
    // each byte i as i mod 251.
    static QByteArray sha256() {
        QByteArray body(kSize, Qt::Uninitialized);
        for (qint64 i = 0; i < kSize; ++i)
            body[i] = i < 4 ? "GGUF"[i] : char(i % 251);
        return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    }

    // The requests of /model made with this key, as "<status> <first byte> <R when ranged>".
    QStringList requests(const QString& key) {
        // Drains output until 50 ms pass with none, then takes what is left; log_ keeps growing,
        // so earlier keys stay readable.
        while (process_.waitForReadyRead(50))
            log_ += QString::fromUtf8(process_.readAllStandardOutput());
        log_ += QString::fromUtf8(process_.readAllStandardOutput());
        QStringList found;
        for (const QString& line : log_.split('\n', Qt::SkipEmptyParts)) {
            // The key and a space start each line; the rest is the status, the first byte and the
            // range marker.
            if (line.startsWith(key + ' '))
                found << line.mid(key.size() + 1);
        }
        return found;
    }

private:
    QProcess process_;
    int port_ = 0;
    QString log_;
};

class ModelDownloadTest : public ::testing::Test {
protected:
    static DownloadPolicy testPolicy() {
        DownloadPolicy policy;
        // Long enough for a loaded machine; the stall cases shorten it.
        policy.stallWindow = 2s;
        // Three resumes, which the check after the cut-every-time case counts on.
        policy.resumeDelays = {10ms, 20ms, 40ms};
        // diskMargin is 1 MiB; diskFillingUp below builds its free space on it.
        policy.diskMargin = 1024 * 1024;
        policy.allowLoopbackHttp = true;
        return policy;
    }

    struct Result {
        QString failure;
        QList<int> progress;
    };

    // With a hand-moved clock, each turn of the wait moves it on by step: a stall shows at
    // once instead of after its window in real time.
    Result install(LlamaModelRuntime& runtime, const ModelDescriptor& model,
                   test::ManualClock* clock = nullptr, std::chrono::milliseconds step = {}) {
        Result result;
        const auto installed = runtime.installFromNetwork(
            model, [&result](int percent) { result.progress << percent; });
        // Runs only with a clock: events are processed in 10 ms turns and the clock moves by step
        // each turn, for at most 30 s of real time.
        for (QDeadlineTimer deadline(30000);
             clock && !installed.isFinished() && !deadline.hasExpired();) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            clock->advance(step);
        }
        // Without a clock, failureMessage does the waiting.
        result.failure = failureMessage(installed);
        return result;
    }

    // Progress must start at 0, end at 100 and never go back; the file has the server's size and
    // no .partial remains.
    static void expectStored(LlamaModelRuntime& runtime, const Result& result) {
        ASSERT_EQ(result.failure, "");
        ASSERT_FALSE(result.progress.isEmpty());
        EXPECT_EQ(result.progress.first(), 0);
        EXPECT_EQ(result.progress.last(), 100);
        EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));
        const QString path = runtime.downloadedModelPath("model.gguf");
        EXPECT_EQ(QFileInfo(path).size(), ModelServer::kSize);
        EXPECT_FALSE(QFileInfo::exists(path + ".partial"));
    }

    // One server for the suite: its start is the slow part of every test.
    static void SetUpTestSuite() { shared_ = new ModelServer; }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_.isRunning()); }

    static ModelServer* shared_;
    // Bound at construction, after SetUpTestSuite has created the server.
    ModelServer& server_ = *shared_;
    QTemporaryDir appData_;
};

ModelServer* ModelDownloadTest::shared_ = nullptr;

// A network manager that notes every request made through it.
class RecordingNetwork : public QNetworkAccessManager {
public:
    QList<QUrl> requested;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* body) override {
        requested << request.url();
        return QNetworkAccessManager::createRequest(op, request, body);
    }
};

TEST_F(ModelDownloadTest, StoresTheFileAndRecordsItsSize) {
    const qint64 size = ModelServer::kSize;
    struct Case {
        const char* name;
        const char* path;
        ModelDescriptor model;
    } cases[] = {
        {"expected size", "/model", {"model.gguf", {}, size, {}}},
        {"expected size and SHA-256", "/model", {"model.gguf", {}, size, server_.sha256()}},
        {"announced size within the bounds", "/model", {"model.gguf", {}, 0, {}, size - 1, size}},
        {"same-origin redirect", "/redirect-here", {"model.gguf", {}, size, {}}},
        {"no announced size", "/nolength", {"model.gguf", {}, size, {}}},
    };
    // The bounds case pins no size but allows size - 1 to size, which the server's announced
    // length meets.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appData;
        LlamaModelRuntime runtime(appData.path(), testPolicy());
        c.model.downloadUrl = server_.url(c.path);
        const Result result = install(runtime, c.model);
        expectStored(runtime, result);
        // Without an announced length, progress between the ends is not required.
        if (c.path != std::string("/nolength")) {
            EXPECT_TRUE(std::any_of(result.progress.begin(), result.progress.end(), [](int p) {
                return p > 0 && p < 100;
            })) << "progress only at the ends";
        }

        auto record = runtime.installRecord("model.gguf");
        ASSERT_TRUE(waitFor(record));
        ASSERT_TRUE(record.result().has_value());
        EXPECT_EQ(record.result()->size, size);
        EXPECT_EQ(record.result()->path, runtime.downloadedModelPath("model.gguf"));
        EXPECT_TRUE(record.result()->downloaded);
    }
}

// The SHA-256 proves that what was kept and what was continued join up. (Qt may send a request
// again on its own when a connection drops, so the server can see more than the attempts.)
TEST_F(ModelDownloadTest, ACutTransferIsContinuedWhileTheServerNamesTheSameFile) {
    // Downloads /model with the query and returns what the server answered.
    auto download = [this](const QString& key, const QString& query) {
        // Each download gets its own folder, so nothing from an earlier case is there to continue.
        QTemporaryDir appData;
        LlamaModelRuntime runtime(appData.path(), testPolicy());
        const QUrl url = server_.url(QString("/model?key=%1&%2").arg(key, query));
        expectStored(runtime,
                     install(runtime, {"model.gguf", url, ModelServer::kSize, server_.sha256()}));
        return server_.requests(key);
    };
    // 206 from a nonzero byte to a ranged request: the kept part was continued.
    const QRegularExpression continued("^206 [1-9][0-9]* R$");
    // 200 from byte 0 to a ranged request: the range was ignored or the validator changed, so the
    // file started over.
    const QRegularExpression startedOverWhenAsked("^200 0 R$");
    // Any request that asked for a range.
    const QRegularExpression ranged(" R$");
    struct Case {
        const char* name;
        const char* query;
        // A later answer that must be there at least minSeen times, and one that must not.
        const QRegularExpression& seen;
        qsizetype minSeen;
        const QRegularExpression& never;
    } cases[] = {
        {"ETag", "cut=1", continued, 1, startedOverWhenAsked},
        {"Last-Modified", "cut=1&validator=lastmod", continued, 1, startedOverWhenAsked},
        // A cut may fall on a request Qt sent again on its own.
        {"cut three times", "cut=3", continued, 2, startedOverWhenAsked},
        {"Range ignored: starts over", "cut=1&range=0", startedOverWhenAsked, 1, continued},
        {"validator changed: starts over", "cut=1&validator=changing", startedOverWhenAsked, 1,
         continued},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is the case name with underscores, so each case reads only its own requests.
        const QStringList requests = download(QString(c.name).replace(' ', '_'), c.query);
        // The first request is always a fresh, unranged answer from byte 0.
        EXPECT_EQ(requests.value(0), "200 0 -");
        EXPECT_GE(requests.filter(c.seen).size(), c.minSeen) << requests.join(", ").toStdString();
        EXPECT_TRUE(requests.filter(c.never).isEmpty()) << requests.join(", ").toStdString();
    }
    SCOPED_TRACE("no validator: starts over without asking to continue");
    // With no validator there is nothing to check kept bytes against: at least two requests and no
    // range among them.
    const QStringList requests = download("no_validator", "cut=1&validator=none");
    EXPECT_GE(requests.size(), 2);
    EXPECT_TRUE(requests.filter(ranged).isEmpty()) << requests.join(", ").toStdString();
}

TEST_F(ModelDownloadTest, AFailedDownloadSaysWhyAndKeepsNoFile) {
    const qint64 size = ModelServer::kSize;
    using Tweak = std::function<void(DownloadPolicy&)>;
    const Tweak none = [](DownloadPolicy&) {};
    test::ManualClock stallClock;
    // A 200 ms window on the hand-moved clock with one resume; install steps the clock by the
    // window each turn.
    const Tweak shortWindow = [&](DownloadPolicy& p) {
        p.stallWindow = 200ms;
        p.resumeDelays = {10ms};
        p.clock = &stallClock;
    };
    // Someone else fills the disk twice as fast as the download does.
    const Tweak diskFillingUp = [](DownloadPolicy& p) {
        // free = 64 MiB + margin - 2 * used: at 32 MiB written the free space is down to the
        // margin, half way to the 64 MiB expected size of that case.
        p.freeBytes = [margin = p.diskMargin](const QString& folder) {
            const qint64 used = QFileInfo(folder + "/model.gguf.partial").size();
            return std::max<qint64>(0, (64ll << 20) + margin - 2 * used);
        };
    };
    // No size pinned, only bounds of size - 1 to size.
    const ModelDescriptor bounded{"model.gguf", {}, 0, {}, size - 1, size};
    struct Case {
        const char* name;
        QUrl url;
        qint64 expectedSize;
        QByteArray sha256;
        Tweak tweak;
        const char* message;
        ModelDescriptor model = {};
    } cases[] = {
        {"cut every time", server_.url("/model?key=always&cut=100"), size, {}, none, "cut short"},
        {"not found", server_.url("/missing"), size, {}, none, "HTTP 404"},
        {"no byte for a while", server_.url("/stall"), size, {}, shortWindow, "stalled"},
        {"a byte now and then", server_.url("/trickle"), size, {}, shortWindow, "stalled"},
        {"SHA-256 mismatch", server_.url("/model"), size, QByteArray(64, 'a'), none, "SHA-256"},
        {"other size announced", server_.url("/model"), size + 1, {}, none, "announces"},
        {"a web page instead",
         server_.url("/model?lie=html"),
         size,
         {},
         none,
         "announces 45 bytes"},
        {"a web page of the pinned size",
         server_.url("/model?lie=html"),
         45,
         {},
         none,
         "other than a GGUF model"},
        {"100 bytes announced, 4,000 sent",
         server_.url("/model?lie=length"),
         size,
         {},
         none,
         "announces 100 bytes"},
        {"no size pinned", server_.url("/model"), 0, {}, none, "no size is pinned"},
        {"announced size outside the bounds",
         server_.url("/model?lie=length"),
         0,
         {},
         none,
         "announces 100 bytes",
         bounded},
        {"bounds and no announced size",
         server_.url("/nolength"),
         0,
         {},
         none,
         "announces no length",
         bounded},
        {"endless body", server_.url("/endless"), size, {}, none, "more than the"},
        {"chunked body beside a length",
         server_.url("/chunked-liar"),
         size,
         {},
         none,
         "both a length and a chunked body"},
        {"negative length", server_.url("/negative"), size, {}, none, "invalid length (-5)"},
        {"unparsable length", server_.url("/unparsable"), size, {}, none, "invalid length (12abc)"},
        {"compressed", server_.url("/gzip"), size, {}, none, "encoded (gzip)"},
        {"redirect loop", server_.url("/loop"), size, {}, none, "redirected in a loop"},
        {"redirect ping-pong", server_.url("/ping"), size, {}, none, "redirected in a loop"},
        {"redirect to another origin",
         server_.url("/redirect-away"),
         size,
         {},
         none,
         "another origin"},
        {"plain http outside tests",
         server_.url("/model"),
         size,
         {},
         [](DownloadPolicy& p) { p.allowLoopbackHttp = false; },
         "insecure"},
        {"plain http to another host",
         QUrl("http://example.com/model.gguf"),
         size,
         {},
         none,
         "insecure"},
        {"disk too small for the expected size",
         server_.url("/model"),
         size,
         {},
         [](DownloadPolicy& p) { p.freeBytes = [](const QString&) { return 2ll << 20; }; },
         "Not enough free disk space"},
        {"disk too small for the largest size the bounds allow",
         server_.url("/model"),
         0,
         {},
         [](DownloadPolicy& p) { p.freeBytes = [](const QString&) { return 2ll << 20; }; },
         "Not enough free disk space",
         bounded},
        {"disk filling up under an endless body",
         server_.url("/endless"),
         64ll << 20,
         {},
         diskFillingUp,
         "Not enough free disk space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appData;
        DownloadPolicy policy = testPolicy();
        c.tweak(policy);
        LlamaModelRuntime runtime(appData.path(), policy);
        // Only the stall cases move a hand-moved clock; the others wait in real time.
        test::ManualClock* clock = policy.clock == &stallClock ? &stallClock : nullptr;
        // A case's own descriptor is used when it pins a size, as the bounded ones do; the rest
        // build one from expectedSize and sha256.
        ModelDescriptor model = c.model.pinsSize()
                                    ? c.model
                                    : ModelDescriptor{"model.gguf", {}, c.expectedSize, c.sha256};
        model.downloadUrl = c.url;
        // Each turn moves the clock by a whole stall window, so a stall shows on the next turn.
        const Result result = install(runtime, model, clock, policy.stallWindow);
        ASSERT_FALSE(result.failure.isEmpty());
        EXPECT_TRUE(result.failure.contains(c.message)) << result.failure.toStdString();
        // A failed download never reports 100 percent.
        EXPECT_FALSE(result.progress.contains(100));

        const QString path = runtime.downloadedModelPath("model.gguf");
        // Neither the model nor its .partial may remain, and nothing is recorded as installed.
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + ".partial"));
        EXPECT_FALSE(runtime.isInstalled("model.gguf").result());
    }
    // Continued as often as the policy allows, never started over.
    const QStringList always = server_.requests("always");
    // 1 + 3: the first request and one for each resume delay; Qt's own resends may add more.
    EXPECT_GE(always.size(), 1 + testPolicy().resumeDelays.size());
    EXPECT_TRUE(always.filter(QRegularExpression("^200 0 R$")).isEmpty());
}

// An https connection loads the TLS libraries for good: a host without an address is reported
// before any connection, unless a proxy is to look it up.
TEST_F(ModelDownloadTest, AHostWithoutAnAddressIsReportedBeforeAnyConnection) {
    const QUrl url("https://models.example/model.gguf");
    struct Case {
        const char* name;
        QNetworkProxy proxy;
        QStringList lookups;
        bool connects;
        const char* message;
    } cases[] = {
        {"direct",
         QNetworkProxy(QNetworkProxy::NoProxy),
         {"models.example"},
         false,
         "The model download failed: Host models.example not found"},
        {"through a proxy",
         QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 9),
         {},
         true,
         "Proxy connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingNetwork network;
        network.setProxy(c.proxy);
        QStringList lookups;
        DownloadPolicy policy = testPolicy();
        // Every lookup is recorded and answers that the host has no address.
        policy.lookUpHost = [&lookups](const QString& host, QObject*,
                                       std::function<void(bool)> answer) {
            lookups << host;
            answer(false);
        };
        ModelDescriptor model{"model.gguf", {}, ModelServer::kSize, {}};
        model.downloadUrl = url;
        const QString target = appData_.filePath("model.gguf");
        // Built directly on the recording network, so its proxy applies and each request it makes
        // is seen.
        ModelDownload download(&network, model, target, policy, {});
        const QString failure = failureMessage(download.start());
        EXPECT_TRUE(failure.contains(c.message, Qt::CaseInsensitive)) << failure.toStdString();
        // Direct: one lookup and no request; through the proxy: no lookup, and the request fails
        // at the proxy's port 9, which refuses it.
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(!network.requested.isEmpty(), c.connects);
        EXPECT_FALSE(QFileInfo::exists(target + ".partial"));
    }
}

// Through the engine: a transfer that stays cut after its resumes gets the one fresh download.
TEST_F(ModelDownloadTest, TheEngineDownloadsACutFileOnceMoreThenGivesUp) {
    struct Case {
        const char* key;
        const char* query;
        int freshDownloads;
        const char* failure;
        // The answers that are cut may make Qt send their request again; a whole one does not.
        bool resentByQt = true;
    } cases[] = {
        {"second_try_works", "cut=1&cutranged=1", 2, ""},
        {"never_whole", "cut=100", 2, "Downloaded model size mismatch for model.gguf"},
        {"web_page", "lie=html", 2,
         "Downloaded model size mismatch for model.gguf: expected 3145745 bytes, got 45 after a "
         "retry",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QTemporaryDir appData;
        LlamaModelRuntime runtime(appData.path(), testPolicy());
        const QUrl url = server_.url(QString("/model?key=%1&%2").arg(c.key, c.query));
        GemmaInferenceEngine engine(
            &runtime, ModelProfile::gemma({"model.gguf", url, ModelServer::kSize, {}}));
        const QString failure = failureMessage(engine.ensureDownloaded());
        // An empty expected failure means the download must succeed; 3145745 in the web_page
        // message is ModelServer::kSize, and 45 is the size of the page lie=html sends.
        EXPECT_TRUE(c.failure[0] ? failure.contains(c.failure) : failure.isEmpty())
            << failure.toStdString();
        // Qt sends a request again on its own when the server closes a connection under it;
        // that copy arrives right after the first, and the engine never repeats a request so.
        QStringList requests = server_.requests(c.key);
        if (c.resentByQt)
            requests.erase(std::unique(requests.begin(), requests.end()), requests.end());
        // Two fresh 200 answers: the first download and the engine's one retry; resumes answer
        // 206.
        EXPECT_EQ(requests.filter(QRegularExpression("^200 ")).size(), c.freshDownloads)
            << requests.join(", ").toStdString();
        // The file exists exactly when no failure was expected.
        EXPECT_EQ(QFileInfo::exists(runtime.downloadedModelPath("model.gguf")), !c.failure[0]);
    }
}

// Unlike a file registered in place, a downloaded one is deleted by uninstall.
TEST_F(ModelDownloadTest, UninstallRemovesADownloadedFile) {
    LlamaModelRuntime runtime(appData_.path(), testPolicy());
    ASSERT_EQ(
        install(runtime, {"model.gguf", server_.url("/model"), ModelServer::kSize, {}}).failure,
        "");
    ASSERT_TRUE(runtime.isInstalled("model.gguf").result());

    EXPECT_EQ(failureMessage(runtime.uninstall("model.gguf")), "");
    EXPECT_FALSE(QFileInfo::exists(runtime.downloadedModelPath("model.gguf")));
    EXPECT_FALSE(runtime.isInstalled("model.gguf").result());
}

TEST_F(ModelDownloadTest, AFileNameCannotLeaveTheModelFolder) {
    LlamaModelRuntime runtime(appData_.path(), testPolicy());
    // A name with ".." is refused, and nothing is written outside the models folder.
    const Result result =
        install(runtime, {"../escape.gguf", server_.url("/model"), ModelServer::kSize, {}});
    EXPECT_TRUE(result.failure.contains("Invalid model file name"));
    EXPECT_FALSE(QFileInfo::exists(appData_.filePath("escape.gguf")));
}

} // namespace
