#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"

#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryMapper.h"

namespace zorvik {

ClipboardHistoryRepositoryImpl::ClipboardHistoryRepositoryImpl(ClipboardEntryDao& dao,
                                                               ClipboardBlobStorage& blobs,
                                                               std::chrono::seconds retention,
                                                               MaxEntries maxEntries, Clock now)
    : dao_(dao), blobs_(blobs), retention_(retention), maxEntries_(std::move(maxEntries)),
      now_(std::move(now)) {}

QFuture<QList<ClipboardEntry>> ClipboardHistoryRepositoryImpl::list(std::optional<qint64> limit) {
    return dao_.listEntries(limit).then(this, [](const ClipboardEntryDao::Rows& rows) {
        QList<ClipboardEntry> entries;
        entries.reserve(qsizetype(rows.size()));
        for (const db::ClipboardEntry& row : rows)
            entries.append(ClipboardEntryMapper::fromRow(row));
        return entries;
    });
}

QFuture<void> ClipboardHistoryRepositoryImpl::save(const ClipboardEntry& entry) {
    return dao_.insertEntry(ClipboardEntryMapper::toCompanion(entry));
}

QFuture<void> ClipboardHistoryRepositoryImpl::remove(qint64 id) {
    return dao_.listEntries()
        .then(this,
              [this, id](const ClipboardEntryDao::Rows& rows) {
                  const auto match = std::find_if(rows.begin(), rows.end(),
                                                  [id](const auto& row) { return row.id == id; });
                  if (match == rows.end())
                      return QtFuture::makeReadyFuture();
                  const auto image = match->imageBlobPath;
                  const auto thumbnail = match->thumbnailPath;
                  return dao_.deleteEntry(id)
                      .then(this, [this, image, thumbnail] {
                          return blobs_.deleteFiles(image, thumbnail);
                      })
                      .unwrap();
              })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::applyRetentionPolicy() {
    const QDateTime cutoff = now_().toUTC().addSecs(-retention_.count());
    return dao_.selectOlderThan(cutoff)
        .then(this, [this](const ClipboardEntryDao::Rows& old) { return deleteRowsWithFiles(old); })
        .unwrap()
        .then(this, [this] { return maxEntries_(); })
        .unwrap()
        .then(this, [this](qint64 max) { return dao_.selectOldestBeyondLimit(max); })
        .unwrap()
        .then(this,
              [this](const ClipboardEntryDao::Rows& extra) { return deleteRowsWithFiles(extra); })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::discardFiles(const ClipboardEntry& dropped,
                                                           const ClipboardEntry& kept) {
    const auto unshared = [](const std::optional<QString>& path,
                             const std::optional<QString>& keptPath) {
        return path == keptPath ? std::nullopt : path;
    };
    return blobs_.deleteFiles(unshared(dropped.imageBlobPath, kept.imageBlobPath),
                              unshared(dropped.thumbnailPath, kept.thumbnailPath));
}

QFuture<void> ClipboardHistoryRepositoryImpl::deleteRowsWithFiles(const ClipboardEntryDao::Rows& rows) {
    if (rows.empty())
        return QtFuture::makeReadyFuture();
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows)
        ids.push_back(row.id);
    return dao_.deleteByIds(ids)
        .then(this, [this, rows] { return deleteFilesOf(rows, 0); })
        .unwrap();
}

QFuture<void> ClipboardHistoryRepositoryImpl::deleteFilesOf(ClipboardEntryDao::Rows rows,
                                                            size_t next) {
    if (next >= rows.size())
        return QtFuture::makeReadyFuture();
    const auto& row = rows[next];
    return blobs_.deleteFiles(row.imageBlobPath, row.thumbnailPath)
        .then(this, [this, rows = std::move(rows), next]() mutable {
            return deleteFilesOf(std::move(rows), next + 1);
        })
        .unwrap();
}

} // namespace zorvik
