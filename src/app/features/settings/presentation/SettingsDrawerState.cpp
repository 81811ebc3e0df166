#include "app/features/settings/presentation/SettingsDrawerState.h"

#include "app/common/PrivacySetting.h"
#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/KeyPress.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "app/features/settings/presentation/AgentsVisibilityController.h"
#include "app/features/settings/presentation/LocalShortcutsController.h"
#include "app/features/settings/presentation/SettingsController.h"
#include "ground/logging/LogCategories.h"

#include <QQuickWindow>

namespace zorvik {

SettingsDrawerState::SettingsDrawerState(QObject* parent) : QObject(parent) {}

SettingsDrawerState::~SettingsDrawerState() {
    if (const std::shared_ptr<KeyLayers> layers = layers_.lock())
        layers->remove(this);
}

void SettingsDrawerState::classBegin() {
    AppEngine* engine = AppEngine::of(qmlEngine(this));
    if (!engine) {
        qCWarning(lcSettings) << "[Settings] the drawer has no engine";
        return;
    }
    try {
        open(*engine);
    } catch (const std::exception& error) {
        qCWarning(lcSettings).noquote() << "[Settings] the drawer could not open:" << error.what();
    }
}

void SettingsDrawerState::open(AppEngine& engine) {
    engine_ = &engine;
    ServiceContainer& services = engine.services();
    const bool laterOpening = services.isRegistered<SettingsController>();
    if (!laterOpening)
        SettingsBinding::dependencies(engine);
    settings_ = &services.find<SettingsController>();
    AgentsVisibilityController& agents = services.find<AgentsVisibilityController>();
    local_ = services.tryFind<LocalShortcutsController>();
    if (laterOpening) {
        settings_->reload();
        agents.reload();
    }
    if (auto* privacy = services.tryFind<PrivacySetting>()) {
        privacy->load();
        hasPrivacy_ = true;
    }
    if (services.isRegistered<KeyLayers>()) {
        const std::shared_ptr<KeyLayers> layers = services.findShared<KeyLayers>();
        layers->add(this, [this](const KeyPress& key) { return handleKey(key); });
        layers_ = layers;
    }
    emit openedChanged();
}

void SettingsDrawerState::setFocusItem(QQuickItem* item) {
    if (focusItem_ == item)
        return;
    focusItem_ = item;
    emit focusItemChanged();
    if (!item)
        return;
    focus_.takeFor(item, this, [this] { return !closing_; });
}

void SettingsDrawerState::close() {
    if (closing_)
        return;
    closing_ = true;
    emit closingChanged();
    if (settings_)
        settings_->cancelRecording().onFailed([] {});
    if (local_)
        local_->cancelRecording();
    emit closingStarted();
}

void SettingsDrawerState::finishClose() {
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

void SettingsDrawerState::restoreAll() {
    if (settings_)
        settings_->restoreAll();
    if (local_)
        local_->restoreDefault();
}

bool SettingsDrawerState::handleKey(const KeyPress& key) {
    if (key.phase != KeyPress::Phase::down || closing_)
        return false;
    if (local_ && local_->recording())
        return handleRecordingKey(key);
    if (key.key == Qt::Key_Escape) {
        if (settings_ && settings_->anyRowRecording())
            return false;
        close();
        return true;
    }
    if (local_ && local_->matchesOpenSettings(key)) {
        close();
        return true;
    }
    return false;
}

bool SettingsDrawerState::handleRecordingKey(const KeyPress& key) {
    if (key.key == Qt::Key_Escape) {
        local_->cancelRecording();
        return true;
    }
    const std::optional<qint64> keyId = local_->keyIdOf(key);
    // A modifier alone has no logical id, nor has any key the recorder cannot store: the
    // recording keeps waiting.
    if (!keyId)
        return true;
    const Qt::KeyboardModifiers held = key.modifiers;
    local_
        ->capture(*keyId, held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier),
                  held.testFlag(Qt::AltModifier), held.testFlag(Qt::MetaModifier))
        .onFailed(this, [](const std::exception& error) {
            qCWarning(lcSettings).noquote()
                << "[Settings] the settings shortcut was not stored:" << error.what();
            return false;
        });
    return true;
}

} // namespace zorvik
