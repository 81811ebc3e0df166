#include "platform/linux/JsonFileKeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcSettings, "zorvik.settings")

} // namespace

JsonFileKeyValueStore::JsonFileKeyValueStore(const QString& path) : path_(path) {
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings).noquote() << "[Settings] cannot read" << path_ << file.errorString();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        // Keep the damaged file aside rather than overwrite what the user had.
        qCWarning(lcSettings).noquote()
            << "[Settings]" << path_ << "is not a JSON object:" << error.errorString();
        file.close();
        QFile::rename(path_, path_ + ".corrupt");
        return;
    }
    values_ = doc.object().toVariantMap();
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
    file.write(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace zorvik
