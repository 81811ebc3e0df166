#pragma once

#include "app/core/model_runtime/DownloadPolicy.h"
#include "app/core/model_runtime/ModelDescriptor.h"
#include "app/core/model_runtime/ModelRuntime.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

class QNetworkAccessManager;
class QNetworkReply;

namespace zorvik {

// One download of a model file: streams into "<target>.partial", checks size and SHA-256, and
// only then renames it to the target. Its owner deletes it once the future has finished.
class ModelDownload : public QObject {
    Q_OBJECT
public:
    ModelDownload(QNetworkAccessManager* network, ModelDescriptor model, QString targetPath,
                  DownloadPolicy policy, ModelRuntime::Progress onProgress,
                  QObject* parent = nullptr);
    ~ModelDownload() override;

    // The size of the stored file; fails with std::runtime_error, keeping no file.
    QFuture<qint64> start();

private:
    void onReadyRead();
    void onRedirected(const QUrl& url);
    void onFinished();
    void complete();
    void fail(const QString& message);
    void reportProgress(int percent);
    qint64 expectedTotal() const;
    QString describeNetworkError() const;

    QNetworkAccessManager* network_;
    ModelDescriptor model_;
    QString targetPath_;
    DownloadPolicy policy_;
    ModelRuntime::Progress onProgress_;
    QPromise<qint64> promise_;
    QPointer<QNetworkReply> reply_;
    QFile partial_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    qint64 received_ = 0;
    int lastPercent_ = -1;
    bool done_ = false;
};

} // namespace zorvik
