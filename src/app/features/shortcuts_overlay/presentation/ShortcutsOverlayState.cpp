#include "app/features/shortcuts_overlay/presentation/ShortcutsOverlayState.h"

#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/KeyPress.h"
#include "app/common/keyboard/SettingsShortcut.h"
#include "app/common/presentation/HotkeyChips.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/features/settings/data/HotkeysNativeDataSourceImpl.h"
#include "app/features/settings/data/HotkeysRepositoryImpl.h"
#include "ground/logging/LogCategories.h"

#include <QQuickWindow>

namespace zorvik {
namespace {

constexpr int kTabCount = 3;

} // namespace

ShortcutsOverlayState::ShortcutsOverlayState(QObject* parent) : QObject(parent) {}

ShortcutsOverlayState::~ShortcutsOverlayState() {
    if (const std::shared_ptr<KeyLayers> layers = layers_.lock())
        layers->remove(this);
}

void ShortcutsOverlayState::classBegin() {
    if (AppEngine* engine = AppEngine::of(qmlEngine(this)))
        open(*engine);
    else
        qCWarning(lcShortcuts) << "[Shortcuts] the overlay has no engine";
}

void ShortcutsOverlayState::open(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    settingsShortcut_ = services.tryFind<SettingsShortcut>();
    if (settingsShortcut_)
        connect(settingsShortcut_, &SettingsShortcut::shortcutChanged, this,
                &ShortcutsOverlayState::contentChanged);
    if (services.isRegistered<KeyLayers>()) {
        const std::shared_ptr<KeyLayers> layers = services.findShared<KeyLayers>();
        layers->add(this, [this](const KeyPress& key) { return handleKey(key); });
        layers_ = layers;
    }
    repository_ = std::make_shared<HotkeysRepositoryImpl>(
        std::make_shared<HotkeysNativeDataSourceImpl>(MenuChannelRouter::instance(engine)));
    loadGlobalHotkeys();
}

void ShortcutsOverlayState::loadGlobalHotkeys() {
    // An answer that arrives after the overlay closed finds the guard empty and is dropped.
    QPointer<ShortcutsOverlayState> self(this);
    repository_->getAll()
        .then([self](const QList<Hotkey>& hotkeys) {
            if (!self)
                return;
            self->hotkeys_ = hotkeys;
            emit self->contentChanged();
        })
        .onFailed([](const std::exception& error) {
            qCInfo(lcShortcuts).noquote() << "[Shortcuts] the default keys stay:" << error.what();
        });
}

void ShortcutsOverlayState::setFocusItem(QQuickItem* item) {
    if (focusItem_ == item)
        return;
    focusItem_ = item;
    emit focusItemChanged();
    if (!item)
        return;
    focus_.takeFor(item, this);
}

void ShortcutsOverlayState::selectTab(int index) {
    if (index < 0 || index >= kTabCount || index == selectedTab_)
        return;
    selectedTab_ = index;
    emit selectedTabChanged();
    emit contentChanged();
    emit scrollToTopRequested();
}

bool ShortcutsOverlayState::handleKey(const KeyPress& key) {
    if (key.phase == KeyPress::Phase::up)
        return false;
    if (key.key == Qt::Key_Down || key.key == Qt::Key_Up) {
        emit scrollRequested(key.key == Qt::Key_Down ? kScrollStep : -kScrollStep);
        return true;
    }
    if (key.phase != KeyPress::Phase::down)
        return false;
    const bool tabKey = key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab;
    const bool backwards = key.key == Qt::Key_Backtab || (key.key == Qt::Key_Tab && key.shift());
    if (key.key == Qt::Key_Escape) {
        emit closeRequested();
        return true;
    }
    if (key.key == Qt::Key_Right || (tabKey && !backwards)) {
        selectTab((selectedTab_ + 1) % kTabCount);
        return true;
    }
    if (key.key == Qt::Key_Left || (tabKey && backwards)) {
        selectTab((selectedTab_ + kTabCount - 1) % kTabCount);
        return true;
    }
    if (key.key >= Qt::Key_1 && key.key < Qt::Key_1 + kTabCount) {
        selectTab(key.key - Qt::Key_1);
        return true;
    }
    return false;
}

QStringList ShortcutsOverlayState::effectiveKeys(const Shortcut& row) const {
    if (row.actionId == QLatin1String("openSettings") && settingsShortcut_)
        return HotkeyChips::splitDisplay(settingsShortcut_->display());
    if (row.hotkeyId)
        return ShortcutsContent::resolveGlobalShortcutKeys(row.keys, hotkeys_, *row.hotkeyId);
    return row.keys;
}

QVariantMap ShortcutsOverlayState::rowMap(const Shortcut& row) const {
    return {{"keys", effectiveKeys(row)}, {"label", row.label}, {"isSyntax", row.isSyntax}};
}

QVariantList ShortcutsOverlayState::tabs() const {
    QVariantList list;
    for (const ShortcutTab& tab : ShortcutsContent::tabs())
        list.append(QVariantMap{{"title", tab.title}, {"icon", tab.icon}});
    return list;
}

QVariantList ShortcutsOverlayState::sections() const {
    QVariantList list;
    for (const ShortcutSection& section : ShortcutsContent::tabs().at(selectedTab_).sections) {
        QVariantList items;
        for (const Shortcut& row : section.items)
            items.append(rowMap(row));
        list.append(QVariantMap{{"title", section.title.value_or(QString())}, {"items", items}});
    }
    return list;
}

QVariantMap ShortcutsOverlayState::example() const {
    const std::optional<AdvancedExample>& example =
        ShortcutsContent::tabs().at(selectedTab_).example;
    if (!example)
        return {};
    return {{"title", example->title}, {"code", example->code}, {"text", example->text}};
}

QVariantList ShortcutsOverlayState::footer() const {
    QVariantList list;
    for (const Shortcut& row : ShortcutsContent::footer())
        list.append(rowMap(row));
    return list;
}

} // namespace zorvik
