/*
 * Keeps the settings shortcut as JSON text in the preferences store. Reading falls back to
 * LocalShortcut::openSettingsDefault when nothing usable is stored. Saving and resetting return a
 * failed future when the store refuses the write or removal, and a ready future otherwise.
 */
#include "app/features/settings/data/LocalShortcutsRepositoryImpl.h"

#include "ground/async/FailedFuture.h"
#include "platform/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zorvik {
namespace {

QString storageKey() {
    return QString::fromLatin1(LocalShortcutsRepositoryImpl::kStorageKey);
}

} // namespace

LocalShortcut LocalShortcutsRepositoryImpl::getOpenSettings() {
    // Three cases give the default: a stored value that is not a string, text that does not parse
    // to a JSON object, or an object that fromJson rejects with invalid_argument.
    const QVariant stored = preferences_.value(storageKey());
    if (stored.typeId() != QMetaType::QString)
        return LocalShortcut::openSettingsDefault();
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isObject())
        return LocalShortcut::openSettingsDefault();
    try {
        return LocalShortcut::fromJson(document.object().toVariantMap());
    } catch (const std::invalid_argument&) {
        return LocalShortcut::openSettingsDefault();
    }
}

QFuture<void> LocalShortcutsRepositoryImpl::save(const LocalShortcut& shortcut) {
    // The shortcut's JSON bytes are stored as a UTF-8 string, matching the string check in
    // getOpenSettings.
    if (!preferences_.setValue(storageKey(), QString::fromUtf8(shortcut.toJson())))
        return failedFuture(QStringLiteral("the settings shortcut could not be stored"));
    return QtFuture::makeReadyFuture();
}

QFuture<void> LocalShortcutsRepositoryImpl::reset() {
    if (!preferences_.remove(storageKey()))
        return failedFuture(QStringLiteral("the settings shortcut could not be removed"));
    return QtFuture::makeReadyFuture();
}

} // namespace zorvik
