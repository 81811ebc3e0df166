/*
 * Keeps the content the shortcuts overlay shows: the selected tab's rows and the footer rows.
 * refresh rebuilds both from ShortcutsContent whenever the tab, the loaded global hot keys or the
 * in-app settings shortcut change. Once QML has set its properties, componentComplete registers
 * the key handler, listens for shortcut changes and, given a menu channel, loads the global hot
 * keys through a repository of its own. handleKey scrolls, switches tabs and asks to close, all
 * through signals the view handles.
 */
#include "app/features/shortcuts_overlay/presentation/ShortcutsOverlayState.h"

#include "app/common/keyboard/KeyPress.h"
#include "app/common/presentation/HotkeyChips.h"
#include "app/features/settings/data/HotkeysNativeDataSourceImpl.h"
#include "app/features/settings/data/HotkeysRepositoryImpl.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {
namespace {

// Must equal the number of tabs ShortcutsContent builds, because tabs().at(selectedTab_) is
// indexed with values up to kTabCount - 1.
constexpr int kTabCount = 3;

} // namespace

ShortcutsOverlayState::ShortcutsOverlayState(QObject* parent) : QObject(parent) {
    // Refreshing at construction fills the models with the written keys before any property is
    // set.
    refresh();
}

ShortcutsOverlayState::~ShortcutsOverlayState() {
    if (layers_)
        layers_->remove(this);
}

void ShortcutsOverlayState::componentComplete() {
    // The footer's Settings row follows the in-app shortcut whenever it changes.
    if (settingsShortcut_)
        connect(settingsShortcut_, &SettingsShortcut::shortcutChanged, this,
                &ShortcutsOverlayState::refresh);
    if (layers_)
        layers_->add(this, [this](const KeyPress& key) { return handleKey(key); });
    // Refreshes again because settingsShortcut_ may be set by now.
    refresh();
    // Without a menu channel no global hot keys are loaded, and their rows keep the written caps.
    if (!menuChannel_)
        return;
    repository_ = std::make_shared<HotkeysRepositoryImpl>(
        std::make_shared<HotkeysNativeDataSourceImpl>(*menuChannel_));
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
            self->refresh();
        })
        .onFailed([](const std::exception& error) {
            // On failure hotkeys_ stays unchanged, so the rows keep their current keys.
            qCInfo(lcShortcuts).noquote() << "[Shortcuts] the default keys stay:" << error.what();
        });
}

void ShortcutsOverlayState::selectTab(int index) {
    // An index out of range, or the current tab, changes nothing and requests no scroll.
    if (index < 0 || index >= kTabCount || index == selectedTab_)
        return;
    selectedTab_ = index;
    emit selectedTabChanged();
    refresh();
    emit scrollToTopRequested();
}

bool ShortcutsOverlayState::handleKey(const KeyPress& key) {
    // Up and Down scroll in every phase except up, so a held arrow keeps scrolling; all other keys
    // act only on the down phase.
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
        // Wraps around, e.g. from tab 2, (2 + 1) % 3 = 0.
        selectTab((selectedTab_ + 1) % kTabCount);
        return true;
    }
    if (key.key == Qt::Key_Left || (tabKey && backwards)) {
        // Adding kTabCount before the modulo keeps the result non-negative: from tab 0, (0 + 3 -
        // 1) % 3 = 2.
        selectTab((selectedTab_ + kTabCount - 1) % kTabCount);
        return true;
    }
    // Keys 1 to 3 pick tabs 0 to 2, e.g. Key_2 gives Qt::Key_2 - Qt::Key_1 = 1.
    if (key.key >= Qt::Key_1 && key.key < Qt::Key_1 + kTabCount) {
        selectTab(key.key - Qt::Key_1);
        return true;
    }
    return false;
}

QStringList ShortcutsOverlayState::effectiveKeys(const Shortcut& row) const {
    // The settings row follows the in-app shortcut when one is set; without it, the row falls
    // through to its written caps.
    if (row.actionId == QLatin1String("openSettings") && settingsShortcut_)
        return HotkeyChips::splitDisplay(settingsShortcut_->display());
    if (row.hotkeyId)
        return ShortcutsContent::resolveGlobalShortcutKeys(row.keys, hotkeys_, *row.hotkeyId);
    return row.keys;
}

void ShortcutsOverlayState::refresh() {
    QList<ShortcutRowsModel::Row> rows;
    for (const ShortcutSection& section : ShortcutsContent::tabs().at(selectedTab_).sections) {
        for (const Shortcut& row : section.items) {
            ShortcutRowsModel::Row shown = shownRow(row);
            shown.sectionTitle = section.title.value_or(QString());
            // Comparing addresses marks the first row of each section, which gets the title or the
            // gap above it.
            shown.opensSection = &row == &section.items.first();
            rows.append(shown);
        }
    }
    rows_.setRows(rows);
    // Footer rows keep an empty section title and opensSection false, as shownRow sets them.
    QList<ShortcutRowsModel::Row> footer;
    for (const Shortcut& row : ShortcutsContent::footer())
        footer.append(shownRow(row));
    footer_.setRows(footer);
    // contentChanged fires on every refresh, even when setRows skipped an unchanged model, so the
    // example getters are read again.
    emit contentChanged();
}

ShortcutRowsModel::Row ShortcutsOverlayState::shownRow(const Shortcut& row) const {
    return {QString(), false, effectiveKeys(row), row.label, row.isSyntax};
}

const std::optional<AdvancedExample>& ShortcutsOverlayState::example() const {
    return ShortcutsContent::tabs().at(selectedTab_).example;
}

QString ShortcutsOverlayState::exampleTitle() const {
    // For a tab without an example, all three example parts are empty strings.
    return example() ? example()->title : QString();
}

QString ShortcutsOverlayState::exampleCode() const {
    return example() ? example()->code : QString();
}

QString ShortcutsOverlayState::exampleText() const {
    return example() ? example()->text : QString();
}

} // namespace zorvik
