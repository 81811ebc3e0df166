#pragma once

#include "app/core/model_runtime/DownloadPolicy.h"
#include "app/core/model_runtime/ModelDescriptor.h"
#include "app/core/model_runtime/ModelRuntime.h"
#include "ground/async/RepeatingTask.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zorvik {

struct ModelDownloadResponse;

// One download of a model file: streams into "<target>.partial", continues it with a Range
// request when the transfer is cut short or stalls (as long as the server's validator still
// matches), checks the pinned size, the GGUF magic and the SHA-256, and only then renames it to
// the target. Its owner deletes it once the future has finished.
class ModelDownload : public QObject {
    Q_OBJECT
public:
    ModelDownload(QNetworkAccessManager* network, ModelDescriptor model, QString targetPath,
                  DownloadPolicy policy, ModelRuntime::Progress onProgress,
                  QObject* parent = nullptr);
    ~ModelDownload() override;

    // The size of the stored file. Fails with ModelDownloadMismatchException when the transfer
    // could not be completed or gave another file, else with std::runtime_error; either way no
    // file is kept.
    QFuture<qint64> start();

private:
    void sendFirstRequest();
    void sendRequest();
    bool acceptResponse();
    bool acceptBody(const ModelDownloadResponse& response);
    void restartBody();
    bool hasRoomFor(qint64 bytes);
    void onHeaders();
    void onReadyRead();
    void onRedirected(const QUrl& url);
    void onFinished();
    void onStallCheck();
    void resumeOrFail(const QString& reason);
    void dropReply();
    void complete();
    // With a size, the body was not the pinned file: ModelDownloadMismatchException.
    void fail(const QString& message, std::optional<qint64> mismatchedSize = std::nullopt);
    bool isGgufSoFar(const QByteArray& chunk) const;
    QString expectedSizeText() const;
    int percentReceived() const;
    void reportProgress(int percent);
    QString folder() const;

    QNetworkAccessManager* network_;
    ModelDescriptor model_;
    QString targetPath_;
    DownloadPolicy policy_;
    ModelRuntime::Progress onProgress_;
    QPromise<qint64> promise_;
    QPointer<QNetworkReply> reply_;
    QFile partial_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    RepeatingTask stallCheck_;
    // The file's full size, once known (expected, or stated by the server); -1 until then.
    qint64 total_ = -1;
    qint64 received_ = 0;
    qint64 receivedAtLastCheck_ = 0;
    // What the server named the body with, to continue it only while it is the same.
    QByteArray validator_;
    // The addresses this attempt was sent to.
    QSet<QUrl> visited_;
    bool responseAccepted_ = false;
    int resumes_ = 0;
    int lastPercent_ = -1;
    bool done_ = false;
};

} // namespace zorvik
