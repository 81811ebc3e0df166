#include "app/core/model_runtime/LlamaModelRuntime.h"

#include "app/model_runtime/FutureFailure.h"
#include "support/FutureWait.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

using namespace zorvik;
using namespace std::chrono_literals;
using zorvik::test::failureOf;
using zorvik::test::waitFor;

namespace {

// The download server of tests/fixtures/model_runtime, on 127.0.0.1, for as long as it lives.
class ModelServer {
public:
    static constexpr qint64 kSize = 3 * 1024 * 1024 + 17;

    ModelServer() {
        process_.start("python3", {QString(ZORVIK_FIXTURES_DIR) + "/model_runtime/model_server.py",
                                   QString::number(kSize)});
        if (process_.waitForStarted() && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~ModelServer() {
        process_.kill();
        process_.waitForFinished();
    }

    bool isRunning() const { return port_ > 0; }
    QUrl url(const char* path) const {
        return QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }
    static QByteArray sha256() {
        QByteArray body(kSize, Qt::Uninitialized);
        for (qint64 i = 0; i < kSize; ++i)
            body[i] = char(i % 251);
        return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    }

private:
    QProcess process_;
    int port_ = 0;
};

class ModelDownloadTest : public ::testing::Test {
protected:
    static DownloadPolicy testPolicy() {
        DownloadPolicy policy;
        policy.stallTimeout = 300ms;
        policy.allowLoopbackHttp = true;
        return policy;
    }

    struct Result {
        QString failure;
        QList<int> progress;
    };

    Result install(LlamaModelRuntime& runtime, const ModelDescriptor& model) {
        Result result;
        result.failure = failureOf(runtime.installFromNetwork(
            model, [&result](int percent) { result.progress << percent; }));
        return result;
    }

    void SetUp() override { ASSERT_TRUE(server_.isRunning()); }

    ModelServer server_;
    QTemporaryDir appData_;
};

TEST_F(ModelDownloadTest, StoresTheFileAndRecordsItsSize) {
    const qint64 size = ModelServer::kSize;
    struct Case {
        const char* name;
        const char* path;
        qint64 expectedSize;
        QByteArray sha256;
    } cases[] = {
        {"announced size", "/model", 0, {}},
        {"expected size and SHA-256", "/model", size, server_.sha256()},
        {"same-origin redirect", "/redirect-here", size, {}},
        {"no announced size", "/nolength", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appData;
        LlamaModelRuntime runtime(appData.path(), testPolicy());
        const Result result =
            install(runtime, {"model.gguf", server_.url(c.path), c.expectedSize, c.sha256});
        ASSERT_EQ(result.failure, "");

        ASSERT_FALSE(result.progress.isEmpty());
        EXPECT_EQ(result.progress.first(), 0);
        EXPECT_EQ(result.progress.last(), 100);
        EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));
        if (c.path != std::string("/nolength")) {
            EXPECT_TRUE(std::any_of(result.progress.begin(), result.progress.end(), [](int p) {
                return p > 0 && p < 100;
            })) << "progress only at the ends";
        }

        const QString path = runtime.downloadedModelPath("model.gguf");
        EXPECT_EQ(QFileInfo(path).size(), size);
        EXPECT_FALSE(QFileInfo::exists(path + ".partial"));
        auto record = runtime.installRecord("model.gguf");
        ASSERT_TRUE(waitFor(record));
        ASSERT_TRUE(record.result().has_value());
        EXPECT_EQ(record.result()->size, size);
        EXPECT_EQ(record.result()->path, path);
        EXPECT_TRUE(record.result()->downloaded);
    }
}

TEST_F(ModelDownloadTest, AFailedDownloadKeepsNoFile) {
    const qint64 size = ModelServer::kSize;
    struct Case {
        const char* name;
        QUrl url;
        qint64 expectedSize;
        QByteArray sha256;
        DownloadPolicy policy;
        const char* message;
    } cases[] = {
        {"short body", server_.url("/short"), 0, {}, testPolicy(), "download failed"},
        {"not found", server_.url("/missing"), 0, {}, testPolicy(), "HTTP 404"},
        {"stalled", server_.url("/stall"), 0, {}, testPolicy(), "stalled"},
        {"SHA-256 mismatch", server_.url("/model"), 0, QByteArray(64, 'a'), testPolicy(),
         "SHA-256"},
        {"other size announced", server_.url("/model"), size + 1, {}, testPolicy(), "announces"},
        {"redirect to another origin",
         server_.url("/redirect-away"),
         0,
         {},
         testPolicy(),
         "another origin"},
        {"plain http outside tests", server_.url("/model"), 0, {}, DownloadPolicy{}, "insecure"},
        {"plain http to another host",
         QUrl("http://example.com/model.gguf"),
         0,
         {},
         testPolicy(),
         "insecure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir appData;
        LlamaModelRuntime runtime(appData.path(), c.policy);
        const Result result = install(runtime, {"model.gguf", c.url, c.expectedSize, c.sha256});
        ASSERT_FALSE(result.failure.isEmpty());
        EXPECT_TRUE(result.failure.contains(c.message)) << result.failure.toStdString();
        EXPECT_FALSE(result.progress.contains(100));

        const QString path = runtime.downloadedModelPath("model.gguf");
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_FALSE(QFileInfo::exists(path + ".partial"));
        EXPECT_FALSE(runtime.isInstalled("model.gguf").result());
    }
}

TEST_F(ModelDownloadTest, UninstallRemovesADownloadedFile) {
    LlamaModelRuntime runtime(appData_.path(), testPolicy());
    ASSERT_EQ(install(runtime, {"model.gguf", server_.url("/model"), 0, {}}).failure, "");
    ASSERT_TRUE(runtime.isInstalled("model.gguf").result());

    EXPECT_EQ(failureOf(runtime.uninstall("model.gguf")), "");
    EXPECT_FALSE(QFileInfo::exists(runtime.downloadedModelPath("model.gguf")));
    EXPECT_FALSE(runtime.isInstalled("model.gguf").result());
}

TEST_F(ModelDownloadTest, AFileNameCannotLeaveTheModelFolder) {
    LlamaModelRuntime runtime(appData_.path(), testPolicy());
    const Result result = install(runtime, {"../escape.gguf", server_.url("/model"), 0, {}});
    EXPECT_TRUE(result.failure.contains("Invalid model file name"));
    EXPECT_FALSE(QFileInfo::exists(appData_.filePath("escape.gguf")));
}

} // namespace
