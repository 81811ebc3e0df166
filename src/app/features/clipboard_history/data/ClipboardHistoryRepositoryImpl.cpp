#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"

#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryMapper.h"

namespace zorvik {

namespace {

QList<ClipboardEntry> entitiesOf(const ClipboardEntryDao::Rows& rows) {
    return QList<ClipboardEntry>(rows.begin(), rows.end());
}

} // namespace

ClipboardHistoryRepositoryImpl::ClipboardHistoryRepositoryImpl(
    std::shared_ptr<ClipboardEntryDao> dao, std::shared_ptr<ClipboardBlobStorage> blobs,
    std::chrono::seconds retention, MaxEntries maxEntries, qint64 maxBytes, Clock& clock)
    : dao_(std::move(dao)), blobs_(std::move(blobs)), retention_(retention),
      maxEntries_(std::move(maxEntries)), maxBytes_(maxBytes), clock_(clock) {}

QFuture<QList<ClipboardEntry>> ClipboardHistoryRepositoryImpl::list(std::optional<qint64> limit) {
    return dao_->listEntries(limit).then(this, &entitiesOf);
}

QFuture<QList<ClipboardEntry>> ClipboardHistoryRepositoryImpl::listPreviews(qint64 limit,
                                                                            qint64 previewChars) {
    return dao_->listPreviews(limit, previewChars).then(this, &entitiesOf);
}

QFuture<std::optional<ClipboardEntry>> ClipboardHistoryRepositoryImpl::find(qint64 id) {
    return dao_->findEntry(id);
}

QFuture<void> ClipboardHistoryRepositoryImpl::save(const ClipboardEntry& entry) {
    return dao_->insertEntry(ClipboardEntryMapper::toCompanion(entry));
}

QFuture<ClipboardEntryDao::Retention> ClipboardHistoryRepositoryImpl::retention() {
    const QDateTime cutoff = clock_.utcNow().addSecs(-retention_.count());
    return maxEntries_().then(this, [this, cutoff](qint64 maxEntries) {
        return ClipboardEntryDao::Retention{cutoff, maxEntries, maxBytes_};
    });
}

QFuture<bool> ClipboardHistoryRepositoryImpl::saveUnlessRepeat(const ClipboardEntry& entry) {
    const db::ClipboardEntriesCompanion row = ClipboardEntryMapper::toCompanion(entry);
    return retention()
        .then(this,
              [this, row](const ClipboardEntryDao::Retention& retention) {
                  return dao_->insertUnlessNewestRepeats(row, retention);
              })
        .unwrap()
        .then(this,
              [this, entry](const ClipboardEntryDao::CaptureWrite& write) {
                  QFuture<void> files = write.stored ? afterRetention(write.removed)
                                                     : discardFiles(entry, *write.kept);
                  return files.then(this, [stored = write.stored] { return stored; });
              })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::remove(qint64 id) {
    return dao_->findEntry(id)
        .then(this,
              [this, id](const std::optional<ClipboardEntry>& row) {
                  if (!row)
                      return QtFuture::makeReadyFuture();
                  return dao_->deleteEntry(id)
                      .then(this,
                            [this, image = row->imageBlobPath, thumbnail = row->thumbnailPath] {
                                return blobs_->deleteFiles(image, thumbnail);
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::applyRetentionPolicy() {
    return retention()
        .then(this,
              [this](const ClipboardEntryDao::Retention& retention) {
                  return dao_->applyRetention(retention);
              })
        .unwrap()
        .then(this,
              [this](const ClipboardEntryDao::RemovedFiles& removed) {
                  return afterRetention(removed);
              })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::deleteOrphanFiles(Sweep sweep) {
    // Taken now: a capture that comes while the rows are read writes its files after this.
    const QDateTime now = clock_.utcNow();
    const QDateTime writtenBefore =
        sweep == Sweep::atStart ? now : now.addSecs(-ClipboardBlobStorage::kOrphanAgeSeconds);
    return dao_->namedFiles()
        .then(this,
              [this, writtenBefore](const std::vector<QString>& named) {
                  return blobs_->deleteOrphans(named, writtenBefore).then([](int) {});
              })
        .unwrap();
}

QFuture<void>
ClipboardHistoryRepositoryImpl::afterRetention(ClipboardEntryDao::RemovedFiles removed) {
    return deleteFilesOf(std::move(removed), 0)
        .then(this, [this] { return deleteOrphanFiles(Sweep::afterCapture); })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::discardFiles(const ClipboardEntry& dropped,
                                                           const ClipboardEntry& kept) {
    const auto unshared = [](const std::optional<QString>& path,
                             const std::optional<QString>& keptPath) {
        return path == keptPath ? std::nullopt : path;
    };
    return blobs_->deleteFiles(unshared(dropped.imageBlobPath, kept.imageBlobPath),
                               unshared(dropped.thumbnailPath, kept.thumbnailPath));
}

QFuture<void> ClipboardHistoryRepositoryImpl::deleteFilesOf(ClipboardEntryDao::RemovedFiles rows,
                                                            size_t next) {
    if (next >= rows.size())
        return QtFuture::makeReadyFuture();
    const auto& row = rows[next];
    return blobs_->deleteFiles(row.imageBlobPath, row.thumbnailPath)
        .then(this, [this, rows = std::move(rows),
                     next]() mutable { return deleteFilesOf(std::move(rows), next + 1); })
        .unwrap();
}

} // namespace zorvik
