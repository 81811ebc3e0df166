#include "app/core/model_runtime/ModelDownload.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace zorvik {

namespace {

bool isLoopbackHost(const QString& host) {
    return host == "127.0.0.1" || host.compare("localhost", Qt::CaseInsensitive) == 0;
}

bool isAllowedUrl(const QUrl& url, const DownloadPolicy& policy) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == "https")
        return true;
    return policy.allowLoopbackHttp && url.scheme() == "http" && isLoopbackHost(url.host());
}

bool isSameOrigin(const QUrl& a, const QUrl& b) {
    const int defaultPort = a.scheme() == "https" ? 443 : 80;
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort) == b.port(defaultPort);
}

} // namespace

ModelDownload::ModelDownload(QNetworkAccessManager* network, ModelDescriptor model,
                             QString targetPath, DownloadPolicy policy,
                             ModelRuntime::Progress onProgress, QObject* parent)
    : QObject(parent), network_(network), model_(std::move(model)),
      targetPath_(std::move(targetPath)), policy_(policy), onProgress_(std::move(onProgress)),
      partial_(targetPath_ + ".partial") {}

ModelDownload::~ModelDownload() {
    // The runtime and its network manager may be going too: the reply goes without signals.
    if (reply_) {
        reply_->disconnect();
        delete reply_.data();
    }
    if (!done_)
        fail("The model download was abandoned");
}

QFuture<qint64> ModelDownload::start() {
    QFuture<qint64> future = promise_.future();
    promise_.start();
    if (!isAllowedUrl(model_.downloadUrl, policy_)) {
        fail("Refusing to download the model over an insecure or invalid address: " +
             model_.downloadUrl.toString());
        return future;
    }
    QDir().mkpath(QFileInfo(targetPath_).absolutePath());
    if (!partial_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail("Could not create " + partial_.fileName() + ": " + partial_.errorString());
        return future;
    }

    QNetworkRequest request(model_.downloadUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(int(policy_.stallTimeout.count()));
    // Sizes are compared with what the server announces, so no transparent decompression.
    request.setRawHeader("Accept-Encoding", "identity");
    reply_ = network_->get(request);
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::readyRead, this, &ModelDownload::onReadyRead);
    connect(reply_, &QNetworkReply::redirected, this, &ModelDownload::onRedirected);
    connect(reply_, &QNetworkReply::finished, this, &ModelDownload::onFinished);
    reportProgress(0);
    return future;
}

qint64 ModelDownload::expectedTotal() const {
    if (model_.expectedSize > 0)
        return model_.expectedSize;
    bool ok = false;
    const qint64 announced =
        reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok) : 0;
    return ok ? announced : -1;
}

void ModelDownload::onReadyRead() {
    try {
        if (done_)
            return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            reply_->readAll(); // an error page; onFinished reports the status
            return;
        }
        bool ok = false;
        const qint64 announced =
            reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && model_.expectedSize > 0 && announced != model_.expectedSize) {
            fail(QString("The server announces %1 bytes for %2, expected %3")
                     .arg(announced)
                     .arg(model_.fileName)
                     .arg(model_.expectedSize));
            return;
        }
        const QByteArray chunk = reply_->readAll();
        if (partial_.write(chunk) != chunk.size()) {
            fail("Could not write " + partial_.fileName() + ": " + partial_.errorString());
            return;
        }
        hash_.addData(chunk);
        received_ += chunk.size();
        const qint64 total = expectedTotal();
        if (total > 0)
            reportProgress(int(std::min<qint64>(99, received_ * 100 / total)));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void ModelDownload::onRedirected(const QUrl& url) {
    try {
        if (done_)
            return;
        if (!isSameOrigin(model_.downloadUrl, url)) {
            fail("Refusing a redirect of the model download to another origin: " + url.toString());
            return;
        }
        emit reply_->redirectAllowed();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void ModelDownload::onFinished() {
    try {
        if (done_)
            return;
        if (reply_->error() != QNetworkReply::NoError) {
            fail(describeNetworkError());
            return;
        }
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            fail(QString("The model download failed: HTTP %1").arg(status));
            return;
        }
        onReadyRead(); // whatever arrived with the end of the reply
        if (!done_)
            complete();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

QString ModelDownload::describeNetworkError() const {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && status != 200)
        return QString("The model download failed: HTTP %1").arg(status);
    if (reply_->error() == QNetworkReply::OperationCanceledError ||
        reply_->error() == QNetworkReply::TimeoutError)
        return QString("The model download stalled: no data for %1 ms")
            .arg(policy_.stallTimeout.count());
    return "The model download failed: " + reply_->errorString();
}

void ModelDownload::complete() {
    const qint64 total = expectedTotal();
    if (total >= 0 && received_ != total) {
        fail(QString("The model download is incomplete: got %1 of %2 bytes")
                 .arg(received_)
                 .arg(total));
        return;
    }
    if (!model_.sha256.isEmpty() && hash_.result().toHex() != model_.sha256.toLower()) {
        fail("The downloaded model " + model_.fileName + " does not match its SHA-256");
        return;
    }
    if (!partial_.flush()) {
        fail("Could not write " + partial_.fileName() + ": " + partial_.errorString());
        return;
    }
    partial_.close();
    QFile::remove(targetPath_);
    if (!partial_.rename(targetPath_)) {
        fail("Could not store the model at " + targetPath_ + ": " + partial_.errorString());
        return;
    }
    reportProgress(100);
    done_ = true;
    promise_.addResult(received_);
    promise_.finish();
}

void ModelDownload::fail(const QString& message) {
    if (done_)
        return;
    done_ = true;
    qWarning().noquote() << "[Model]" << message;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    partial_.close();
    QFile::remove(partial_.fileName());
    promise_.setException(std::make_exception_ptr(std::runtime_error(message.toStdString())));
    promise_.finish();
}

void ModelDownload::reportProgress(int percent) {
    if (percent <= lastPercent_)
        return;
    lastPercent_ = percent;
    if (!onProgress_)
        return;
    try {
        onProgress_(percent);
    } catch (const std::exception& e) {
        qWarning().noquote() << "[Model] progress callback failed:" << e.what();
    }
}

} // namespace zorvik
