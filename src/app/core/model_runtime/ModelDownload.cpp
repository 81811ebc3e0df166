#include "app/core/model_runtime/ModelDownload.h"

#include "app/core/model_runtime/ModelDownloadMismatchException.h"
#include "app/core/model_runtime/ModelDownloadResponse.h"
#include "app/core/utils/PrivateFolder.h"
#include "ground/async/FailedFuture.h"
#include "ground/logging/LogCategories.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace zorvik {
namespace {

constexpr int kMaxRedirects = 10;
// What Qt may hold of the body before it is written: past it, Qt stops reading the socket.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
constexpr char kGgufMagic[] = "GGUF";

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

// Failures of the connection rather than of the server's answer: worth continuing the body.
bool isTransient(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

bool connectsDirectly(const QNetworkAccessManager& network, const QUrl& url) {
    if (network.proxy().type() != QNetworkProxy::DefaultProxy)
        return network.proxy().type() == QNetworkProxy::NoProxy;
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
}

// A proxy looks the host up itself, and an address needs no lookup.
bool needsLookup(const QNetworkAccessManager& network, const QUrl& url) {
    return connectsDirectly(network, url) && QHostAddress(url.host()).isNull();
}

QString sizeText(qint64 bytes) {
    if (bytes < 1024 * 1024)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

ModelDownload::ModelDownload(QNetworkAccessManager* network, ModelDescriptor model,
                             QString targetPath, DownloadPolicy policy,
                             ModelRuntime::Progress onProgress, QObject* parent)
    : QObject(parent), network_(network), model_(std::move(model)),
      targetPath_(std::move(targetPath)), policy_(std::move(policy)),
      onProgress_(std::move(onProgress)), partial_(targetPath_ + ".partial"),
      stallCheck_(*policy_.clock) {}

ModelDownload::~ModelDownload() {
    // The runtime and its network manager may be going too: the reply goes without signals.
    if (reply_) {
        reply_->disconnect();
        delete reply_.data();
    }
    if (!done_)
        fail("The model download was abandoned");
}

QString ModelDownload::folder() const {
    return QFileInfo(targetPath_).absolutePath();
}

QFuture<qint64> ModelDownload::start() {
    QFuture<qint64> future = promise_.future();
    promise_.start();
    if (!isAllowedUrl(model_.downloadUrl, policy_)) {
        fail("Refusing to download the model over an insecure or invalid address: " +
             model_.downloadUrl.toString());
        return future;
    }
    if (!model_.pinsSize()) {
        fail("Refusing to download " + model_.fileName + ": no size is pinned for it");
        return future;
    }
    PrivateFolder::ensure(folder());
    total_ = model_.expectedSize > 0 ? model_.expectedSize : -1;
    if (!hasRoomFor(model_.expectedSize > 0 ? model_.expectedSize : model_.maximumSize))
        return future;
    if (!partial_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail("Could not create " + partial_.fileName() + ": " + partial_.errorString());
        return future;
    }
    reportProgress(percentReceived());
    sendFirstRequest();
    return future;
}

// A host that has no address is reported as the network would report it, before any connection
// is made: an https connection loads the TLS libraries, which stay loaded for good.
void ModelDownload::sendFirstRequest() {
    const QUrl& url = model_.downloadUrl;
    if (!needsLookup(*network_, url))
        return sendRequest();
    policy_.lookUpHost(url.host(), this, [this, host = url.host()](bool found) {
        if (done_)
            return;
        if (!found)
            return fail("The model download failed: Host " + host + " not found");
        sendRequest();
    });
}

void ModelDownload::sendRequest() {
    if (done_)
        return;
    QNetworkRequest request(model_.downloadUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Counted here: past its own limit Qt ends the reply without an error.
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);
    // Sizes are compared with what the server announces, so no transparent decompression.
    request.setRawHeader("Accept-Encoding", "identity");
    // The body is continued only while the server still names it the same (If-Range); without
    // a validator, or when it changed, the server answers with the whole file.
    if (received_ > 0 && !validator_.isEmpty()) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(received_) + "-");
        request.setRawHeader("If-Range", validator_);
    } else if (received_ > 0) {
        restartBody();
    }
    responseAccepted_ = false;
    receivedAtLastCheck_ = received_;
    visited_ = {model_.downloadUrl};
    reply_ = network_->get(request);
    reply_->setParent(this);
    reply_->setReadBufferSize(kReadBufferBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &ModelDownload::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &ModelDownload::onReadyRead);
    connect(reply_, &QNetworkReply::redirected, this, &ModelDownload::onRedirected);
    connect(reply_, &QNetworkReply::finished, this, &ModelDownload::onFinished);
    stallCheck_.start(policy_.stallWindow, this, [this] { onStallCheck(); });
}

// Checks the headers of the answer once, before its first byte is stored.
bool ModelDownload::acceptResponse() {
    if (responseAccepted_)
        return true;
    const ModelDownloadResponse response = ModelDownloadResponse::of(*reply_);
    if (response.status != 200 && response.status != 206)
        return false; // an error page: onFinished reports the status
    if (!acceptBody(response))
        return false;
    responseAccepted_ = true;
    return true;
}

bool ModelDownload::acceptBody(const ModelDownloadResponse& response) {
    if (!response.encoding.isEmpty()) {
        fail("Refusing the model download: the server sent it encoded (" +
             QString::fromLatin1(response.encoding) + ")");
        return false;
    }
    if (response.conflictingFraming) {
        fail("Refusing the model download: the server sent both a length and a chunked body");
        return false;
    }
    if (response.invalidLength) {
        fail("Refusing the model download: the server announced an invalid length (" +
             QString::fromLatin1(response.lengthText) + ")");
        return false;
    }
    if (response.status == 206) {
        if (response.rangeStart != received_) {
            fail(QString("The server continued the model download at the wrong place: byte %1 "
                         "instead of %2")
                     .arg(response.rangeStart)
                     .arg(received_));
            return false;
        }
    } else {
        // The whole file again: the server ignored the Range, or the file changed.
        if (received_ > 0)
            restartBody();
        validator_ = response.validator;
    }
    if (const std::optional<qint64> size = response.fileSize()) {
        if (!model_.admitsSize(*size)) {
            fail(QString("The server announces %1 bytes for %2, expected %3")
                     .arg(*size)
                     .arg(model_.fileName, expectedSizeText()),
                 *size);
            return false;
        }
        total_ = *size;
    } else if (total_ < 0) {
        fail("The server announces no length for " + model_.fileName +
             ", so it cannot be checked against " + expectedSizeText());
        return false;
    }
    return hasRoomFor(total_ - received_);
}

QString ModelDownload::expectedSizeText() const {
    if (model_.expectedSize > 0)
        return QString::number(model_.expectedSize) + " bytes";
    return QString("%1 to %2 bytes").arg(model_.minimumSize).arg(model_.maximumSize);
}

void ModelDownload::restartBody() {
    qCInfo(lcModel).noquote() << "[Model] the server sent" << model_.fileName
                              << "from its start again; discarding" << received_ << "bytes";
    partial_.resize(0);
    partial_.seek(0);
    hash_.reset();
    received_ = 0;
    receivedAtLastCheck_ = 0;
}

bool ModelDownload::hasRoomFor(qint64 bytes) {
    const qint64 free = policy_.freeBytes(folder());
    if (free < 0 || free >= bytes + policy_.diskMargin)
        return true;
    fail(QString("Not enough free disk space for the model in %1: it needs %2, %3 free")
             .arg(folder(), sizeText(bytes + policy_.diskMargin), sizeText(free)));
    return false;
}

void ModelDownload::onHeaders() {
    try {
        if (!done_)
            acceptResponse();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void ModelDownload::onReadyRead() {
    try {
        if (done_ || !acceptResponse()) {
            if (reply_ && !done_)
                reply_->readAll();
            return;
        }
        const QByteArray chunk = reply_->readAll();
        if (received_ + chunk.size() > total_) {
            fail(QString("The server sent more than the %1 bytes of %2")
                     .arg(total_)
                     .arg(model_.fileName),
                 received_ + chunk.size());
            return;
        }
        if (!isGgufSoFar(chunk)) {
            fail("The server sent something other than a GGUF model for " + model_.fileName,
                 total_);
            return;
        }
        // Other writers share the disk: the margin is checked again before every write.
        if (!hasRoomFor(total_ - received_))
            return;
        if (partial_.write(chunk) != chunk.size()) {
            fail("Could not write " + partial_.fileName() + ": " + partial_.errorString());
            return;
        }
        hash_.addData(chunk);
        received_ += chunk.size();
        reportProgress(percentReceived());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

// The first bytes of the file, as they arrive (a trickle may bring them one at a time).
bool ModelDownload::isGgufSoFar(const QByteArray& chunk) const {
    const qint64 magicSize = qint64(sizeof(kGgufMagic)) - 1;
    for (qint64 at = received_; at < magicSize && at - received_ < chunk.size(); ++at) {
        if (chunk[at - received_] != kGgufMagic[at])
            return false;
    }
    return true;
}

void ModelDownload::onRedirected(const QUrl& url) {
    try {
        if (done_)
            return;
        // Qt ends a loop of redirects as if it had succeeded, with no status of its own.
        if (visited_.contains(url) || visited_.size() > kMaxRedirects) {
            fail("The model download is redirected in a loop: " + url.toString());
            return;
        }
        visited_.insert(url);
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
        onReadyRead(); // whatever arrived with the end of the reply
        if (done_)
            return;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply_->error();
        if (status != 0 && status != 200 && status != 206)
            return fail(QString("The model download failed: HTTP %1").arg(status));
        if (error != QNetworkReply::NoError && !isTransient(error))
            return fail("The model download failed: " + reply_->errorString());
        if (error != QNetworkReply::NoError)
            return resumeOrFail("The model download was cut short (" + reply_->errorString() + ")");
        if (received_ < total_)
            return resumeOrFail("The model download was cut short");
        complete();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void ModelDownload::onStallCheck() {
    if (done_)
        return;
    if (received_ - receivedAtLastCheck_ >= policy_.stallMinBytes) {
        receivedAtLastCheck_ = received_;
        return;
    }
    resumeOrFail(QString("The model download stalled: less than %1 in %2 s")
                     .arg(sizeText(policy_.stallMinBytes))
                     .arg(double(policy_.stallWindow.count()) / 1000.0));
}

void ModelDownload::resumeOrFail(const QString& reason) {
    dropReply();
    const QString where = total_ >= 0 ? QString(" at %1 of %2 bytes").arg(received_).arg(total_)
                                      : QString(" at %1 bytes").arg(received_);
    if (resumes_ >= policy_.resumeDelays.size())
        return fail(reason + where, received_);
    const auto delay = policy_.resumeDelays[resumes_++];
    qCInfo(lcModel).noquote() << "[Model]" << reason + where + "; continuing in" << delay.count()
                              << "ms";
    policy_.clock->singleShot(delay, this, [this] { sendRequest(); });
}

void ModelDownload::dropReply() {
    stallCheck_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        reply_ = nullptr;
    }
}

void ModelDownload::complete() {
    dropReply();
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

void ModelDownload::fail(const QString& message, std::optional<qint64> mismatchedSize) {
    if (done_)
        return;
    done_ = true;
    qCWarning(lcModel).noquote() << "[Model]" << message;
    dropReply();
    partial_.close();
    QFile::remove(partial_.fileName());
    promise_.setException(mismatchedSize ? std::make_exception_ptr(ModelDownloadMismatchException(
                                               message, *mismatchedSize))
                                         : messageFailure(message));
    promise_.finish();
}

// Percent of the known size; 100 only once the file is stored.
int ModelDownload::percentReceived() const {
    return total_ > 0 ? int(std::min<qint64>(99, received_ * 100 / total_)) : 0;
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
        qCWarning(lcModel).noquote() << "[Model] progress callback failed:" << e.what();
    }
}

} // namespace zorvik
