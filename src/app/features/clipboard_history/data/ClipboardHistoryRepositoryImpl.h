#pragma once

#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"
#include "ground/async/Clock.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace zorvik {

class ClipboardBlobStorage;

class ClipboardHistoryRepositoryImpl : public QObject, public ClipboardHistoryRepository {
    Q_OBJECT
public:
    using MaxEntries = std::function<QFuture<qint64>()>;

    ClipboardHistoryRepositoryImpl(std::shared_ptr<ClipboardEntryDao> dao,
                                   std::shared_ptr<ClipboardBlobStorage> blobs,
                                   std::chrono::seconds retention, MaxEntries maxEntries,
                                   qint64 maxBytes, Clock& clock = Clock::system());

    QFuture<QList<ClipboardEntry>> list(std::optional<qint64> limit = {}) override;
    QFuture<QList<ClipboardEntry>> listPreviews(qint64 limit, qint64 previewChars) override;
    QFuture<std::optional<ClipboardEntry>> find(qint64 id) override;
    QFuture<void> save(const ClipboardEntry& entry) override;
    QFuture<bool> saveUnlessRepeat(const ClipboardEntry& entry) override;
    QFuture<void> remove(qint64 id) override;
    QFuture<void> applyRetentionPolicy() override;
    QFuture<void> deleteOrphanFiles(Sweep sweep) override;

private:
    QFuture<ClipboardEntryDao::Retention> retention();
    // After retention deleted rows: their files one row after another in the given order,
    // then the files no row names.
    QFuture<void> afterRetention(ClipboardEntryDao::RemovedFiles removed);
    QFuture<void> deleteFilesOf(ClipboardEntryDao::RemovedFiles rows, size_t next);
    QFuture<void> discardFiles(const ClipboardEntry& dropped, const ClipboardEntry& kept);

    std::shared_ptr<ClipboardEntryDao> dao_;
    std::shared_ptr<ClipboardBlobStorage> blobs_;
    std::chrono::seconds retention_;
    MaxEntries maxEntries_;
    qint64 maxBytes_;
    Clock& clock_;
};

} // namespace zorvik
