#include "app/features/telemetry/domain/TelemetryService.h"

#include "app/features/telemetry/domain/UuidV4.h"
#include "channel/hotkeys/HotkeyTable.h"

#include <QDateTime>
#include <QPromise>
#include <QSet>

namespace zorvik {

TelemetryService::TelemetryService(std::shared_ptr<TelemetryStore> store,
                                   std::shared_ptr<TelemetryApi> api, Sources sources, Clock& clock,
                                   QObject* parent)
    : QObject(parent), store_(std::move(store)), api_(std::move(api)), sources_(std::move(sources)),
      clock_(clock), flushTask_(clock) {}

TelemetryService::~TelemetryService() {
    if (pendingSave_.isActive())
        save();
}

QFuture<void> TelemetryService::bootstrap() {
    try {
        enabled_ = store_->isEnabled();
        if (!available())
            return QtFuture::makeReadyFuture();
        bool firstRun = false;
        installId_ = store_->getInstallId();
        if (!installId_) {
            installId_ = UuidV4::generate();
            store_->saveInstallId(*installId_);
            firstRun = true;
        }
        queue_.append(store_->loadQueue());
        if (firstRun)
            track(QStringLiteral("app_first_run"));
        track(QStringLiteral("app_launch"));
        flushTask_.start(kFlushInterval, this, [this] { flush(); });
        return flush();
    } catch (const std::exception&) {
        // Telemetry never troubles the user: a failing step ends the start-up quietly.
        return QtFuture::makeReadyFuture();
    }
}

void TelemetryService::track(const QString& name, const QMap<QString, QString>& props) {
    if (!enabled_ || !installId_ || !available())
        return;
    queue_.append(TelemetryEvent{UuidV4::generate(), name, props, clock_.utcNow()});
    if (queue_.size() > kQueueLimit)
        queue_.remove(0, queue_.size() - kQueueLimit);
    scheduleSave();
}

void TelemetryService::trackGlobalShortcut(int hotkeyId) {
    for (const HotkeyTable::Row& row : HotkeyTable::rows()) {
        if (int(row.id) == hotkeyId) {
            track(QStringLiteral("shortcut_used"),
                  {{QStringLiteral("shortcut"), QString::fromLatin1(row.telemetryName)}});
            return;
        }
    }
}

QFuture<void> TelemetryService::flush() {
    if (!enabled_ || flushing_ || queue_.isEmpty() || !installId_ || !available())
        return QtFuture::makeReadyFuture();
    flushing_ = true;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    sources_.appVersion()
        .then(this,
              [this, done](const QString& appVersion) {
                  sendNext(appVersion, sources_.osVersion(), done);
              })
        .onFailed(this, [this, done] { finishFlush(done); });
    return result;
}

void TelemetryService::sendNext(const QString& appVersion, const QString& osVersion,
                                std::shared_ptr<QPromise<void>> done) {
    if (queue_.isEmpty() || !enabled_) {
        finishFlush(done);
        return;
    }
    const QList<TelemetryEvent> batch = queue_.mid(0, kBatchSize);
    api_->sendBatch(appVersion, batch, *installId_, osVersion)
        .then(this,
              [this, batch, appVersion, osVersion, done](TelemetrySendResult result) {
                  if (result == TelemetrySendResult::retry) {
                      finishFlush(done);
                      return;
                  }
                  removeSent(batch);
                  sendNext(appVersion, osVersion, done);
              })
        .onFailed(this, [this, done] { finishFlush(done); });
}

void TelemetryService::finishFlush(const std::shared_ptr<QPromise<void>>& done) {
    flushing_ = false;
    done->finish();
}

// By identifier, not by count: events trimmed or added while the batch was away stay correct.
void TelemetryService::removeSent(const QList<TelemetryEvent>& batch) {
    QSet<QString> ids;
    for (const TelemetryEvent& event : batch)
        ids.insert(event.eventId);
    const qsizetype before = queue_.size();
    queue_.removeIf([&ids](const TelemetryEvent& event) { return ids.contains(event.eventId); });
    if (queue_.size() != before)
        scheduleSave();
}

bool TelemetryService::setEnabled(bool value) {
    enabled_ = value;
    const bool stored = store_->setEnabled(value);
    if (!value) {
        // At once, and whether or not the choice itself was stored: what the user switched off
        // is never sent, in this run or the next.
        queue_.clear();
        save();
    }
    return stored;
}

// Changes in a burst share one save, so the queue is written at most once per interval.
void TelemetryService::scheduleSave() {
    if (!pendingSave_.isActive())
        pendingSave_ = clock_.singleShot(kSaveInterval, this, [this] { save(); });
}

void TelemetryService::save() {
    pendingSave_.stop();
    try {
        store_->saveQueue(queue_);
    } catch (const std::exception&) {
        // A failed save is retried by the next one, which stores the whole queue again.
    }
}

} // namespace zorvik
