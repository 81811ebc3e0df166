#include "platform/linux/JsonFileKeyValueStore.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>

namespace zorvik {
namespace {

// Settings are a few kilobytes; anything far bigger is not ours.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

} // namespace

JsonFileKeyValueStore::JsonFileKeyValueStore(const QString& path) : path_(path) {
    QByteArray bytes;
    const OutsideFile::Status status = OutsideFile::readAll(path_, kMaxFileBytes, bytes);
    if (status == OutsideFile::Status::missing)
        return;
    if (status == OutsideFile::Status::unreadable) {
        qCWarning(lcSettings).noquote() << "[Settings] cannot read" << path_;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = status == OutsideFile::Status::ok
                                  ? QJsonDocument::fromJson(bytes, &error)
                                  : QJsonDocument();
    if (!doc.isObject()) {
        const QString why = status == OutsideFile::Status::ok
                                ? QStringLiteral("is not a JSON object: ") + error.errorString()
                                : QString::fromLatin1(OutsideFile::describe(status));
        setAside(why);
        return;
    }
    values_ = doc.object().toVariantMap();
}

void JsonFileKeyValueStore::setAside(const QString& why) const {
    // Kept rather than overwritten: it may be what the user had. rename(2) moves a link or a
    // FIFO itself and never opens it.
    const QString aside = path_ + QStringLiteral(".corrupt");
    const bool moved =
        ::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) == 0;
    qCWarning(lcSettings).noquote()
        << "[Settings]" << path_ << why << "- defaults used,"
        << (moved ? "the file is kept as " + aside : QStringLiteral("the file could not be moved"));
}

QVariant JsonFileKeyValueStore::value(const QString& key) const {
    return values_.value(key);
}

bool JsonFileKeyValueStore::contains(const QString& key) const {
    return values_.contains(key);
}

bool JsonFileKeyValueStore::setValue(const QString& key, const QVariant& value) {
    QVariantMap next = values_;
    next.insert(key, value);
    if (!save(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool JsonFileKeyValueStore::remove(const QString& key) {
    if (!values_.contains(key))
        return true;
    QVariantMap next = values_;
    next.remove(key);
    if (!save(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool JsonFileKeyValueStore::save(const QVariantMap& values) const {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings).noquote() << "[Settings] cannot write" << path_ << file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray json =
        QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact);
    // A failed flush inside commit() would still put an empty file in place (a full disk).
    if (file.write(json) != json.size() || !file.flush() || !file.commit()) {
        qCWarning(lcSettings).noquote() << "[Settings] cannot write" << path_ << file.errorString();
        return false;
    }
    return true;
}

} // namespace zorvik
