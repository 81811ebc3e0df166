#pragma once

#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/domain/ClipboardHistoryRepository.h"

#include <QObject>

#include <chrono>
#include <functional>

namespace zorvik {

class ClipboardBlobStorage;

class ClipboardHistoryRepositoryImpl : public QObject, public ClipboardHistoryRepository {
    Q_OBJECT
public:
    using MaxEntries = std::function<QFuture<qint64>()>;
    using Clock = std::function<QDateTime()>;

    ClipboardHistoryRepositoryImpl(ClipboardEntryDao& dao, ClipboardBlobStorage& blobs,
                                   std::chrono::seconds retention, MaxEntries maxEntries,
                                   Clock now = &QDateTime::currentDateTimeUtc);

    QFuture<QList<ClipboardEntry>> list(std::optional<qint64> limit = {}) override;
    QFuture<void> save(const ClipboardEntry& entry) override;
    QFuture<void> remove(qint64 id) override;
    QFuture<void> applyRetentionPolicy() override;
    QFuture<void> discardFiles(const ClipboardEntry& dropped, const ClipboardEntry& kept) override;

private:
    // Rows go first, then their files one row after another in the given order.
    QFuture<void> deleteRowsWithFiles(const ClipboardEntryDao::Rows& rows);
    QFuture<void> deleteFilesOf(ClipboardEntryDao::Rows rows, size_t next);

    ClipboardEntryDao& dao_;
    ClipboardBlobStorage& blobs_;
    std::chrono::seconds retention_;
    MaxEntries maxEntries_;
    Clock now_;
};

} // namespace zorvik
