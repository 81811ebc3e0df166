#pragma once

#include "app/core/utils/CompactUtf8.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zorvik {

// A note as the App passes it around. Immutable; equal when all six fields are equal.
class Note {
public:
    Note() = default;
    Note(std::optional<qint64> id, QString title, const QString& content,
         std::optional<QStringList> tags = std::nullopt,
         const std::optional<QString>& raw = std::nullopt,
         std::optional<QDateTime> createdAt = std::nullopt)
        : id_(id), title_(std::move(title)), content_(compactUtf8(content)), tags_(std::move(tags)),
          raw_(raw ? std::optional(compactUtf8(*raw)) : std::nullopt),
          createdAt_(std::move(createdAt)) {}

    // The same note from texts already in UTF-8, as the store reads them: shared, not copied.
    static Note withUtf8Texts(std::optional<qint64> id, QString title, QByteArray content,
                              std::optional<QStringList> tags = std::nullopt,
                              std::optional<QByteArray> raw = std::nullopt,
                              std::optional<QDateTime> createdAt = std::nullopt) {
        Note note(id, std::move(title), QString(), std::move(tags), std::nullopt,
                  std::move(createdAt));
        note.content_ = std::move(content);
        note.raw_ = std::move(raw);
        return note;
    }

    // Null until the note has been stored.
    const std::optional<qint64>& id() const { return id_; }
    const QString& title() const { return title_; }
    // The text without the title heading and the tag line.
    QString content() const { return QString::fromUtf8(content_); }
    const QByteArray& contentUtf8() const { return content_; }
    // Null when the text has no tag line.
    const std::optional<QStringList>& tags() const { return tags_; }
    // The complete text as written; null for notes stored before it was kept.
    std::optional<QString> raw() const {
        return raw_ ? std::optional(QString::fromUtf8(*raw_)) : std::nullopt;
    }
    const std::optional<QByteArray>& rawUtf8() const { return raw_; }
    // Local time.
    const std::optional<QDateTime>& createdAt() const { return createdAt_; }

    bool operator==(const Note&) const = default;

private:
    std::optional<qint64> id_;
    QString title_;
    // In UTF-8: the notes list holds every note's content, an export every raw text, and most
    // text takes half the room it would in UTF-16.
    QByteArray content_;
    std::optional<QStringList> tags_;
    std::optional<QByteArray> raw_;
    std::optional<QDateTime> createdAt_;
};

} // namespace zorvik
