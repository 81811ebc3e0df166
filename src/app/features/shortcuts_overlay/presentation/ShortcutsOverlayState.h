#pragma once

#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/SettingsShortcut.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/features/settings/domain/Hotkey.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutRowsModel.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutTabsModel.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

#include <memory>

namespace zorvik {

class HotkeysRepository;
struct KeyPress;

// One shown shortcuts overlay: the selected tab, the content with the user's own combinations,
// and its keys while shown. The host's hot keys are asked for once; an answer that comes after
// the overlay closed is dropped.
class ShortcutsOverlayState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(zorvik::KeyLayers* keyLayers READ keyLayers WRITE setKeyLayers REQUIRED)
    // Where the host's hot keys are asked for.
    Q_PROPERTY(
        zorvik::MenuChannelRouter* menuChannel READ menuChannel WRITE setMenuChannel REQUIRED)
    // Null when the engine has no in-app shortcut: its row keeps its default keys.
    Q_PROPERTY(zorvik::SettingsShortcut* settingsShortcut READ settingsShortcut WRITE
                   setSettingsShortcut REQUIRED)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY selectedTabChanged)
    Q_PROPERTY(zorvik::ShortcutTabsModel* tabs READ tabs CONSTANT)
    // The selected tab's rows, section by section.
    Q_PROPERTY(zorvik::ShortcutRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(zorvik::ShortcutRowsModel* footer READ footer CONSTANT)
    // The selected tab's example; all empty when it has none.
    Q_PROPERTY(QString exampleTitle READ exampleTitle NOTIFY contentChanged)
    Q_PROPERTY(QString exampleCode READ exampleCode NOTIFY contentChanged)
    Q_PROPERTY(QString exampleText READ exampleText NOTIFY contentChanged)
public:
    static constexpr int kScrollStep = 120;

    explicit ShortcutsOverlayState(QObject* parent = nullptr);
    ~ShortcutsOverlayState() override;

    void classBegin() override {}
    // The required properties are set by then.
    void componentComplete() override;

    KeyLayers* keyLayers() const { return layers_; }
    void setKeyLayers(KeyLayers* layers) { layers_ = layers; }
    MenuChannelRouter* menuChannel() const { return menuChannel_; }
    void setMenuChannel(MenuChannelRouter* channel) { menuChannel_ = channel; }
    SettingsShortcut* settingsShortcut() const { return settingsShortcut_; }
    void setSettingsShortcut(SettingsShortcut* shortcut) { settingsShortcut_ = shortcut; }

    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    ShortcutTabsModel* tabs() { return &tabs_; }
    ShortcutRowsModel* rows() { return &rows_; }
    ShortcutRowsModel* footer() { return &footer_; }
    QString exampleTitle() const;
    QString exampleCode() const;
    QString exampleText() const;

    // The keys shown for a row: the in-app shortcut's, a hot key's current ones, or the row's.
    QStringList effectiveKeys(const Shortcut& row) const;
    const QList<Hotkey>& loadedHotkeys() const { return hotkeys_; }

    // The overlay's keys; false passes the key on.
    bool handleKey(const KeyPress& key);

signals:
    void selectedTabChanged();
    void contentChanged();
    // Escape: the view calls its onClose.
    void closeRequested();
    // Scroll the content by the amount (negative: up), animated and clamped by the view.
    void scrollRequested(int pixels);
    // A new tab: its content starts at the top.
    void scrollToTopRequested();

private:
    void loadGlobalHotkeys();
    // The rows again, with the keys now in effect.
    void refresh();
    ShortcutRowsModel::Row shownRow(const Shortcut& row) const;
    const std::optional<AdvancedExample>& example() const;

    QPointer<KeyLayers> layers_;
    QPointer<MenuChannelRouter> menuChannel_;
    QPointer<SettingsShortcut> settingsShortcut_;
    std::shared_ptr<HotkeysRepository> repository_;
    QList<Hotkey> hotkeys_;
    int selectedTab_ = 0;
    ShortcutTabsModel tabs_;
    ShortcutRowsModel rows_;
    ShortcutRowsModel footer_;
};

} // namespace zorvik
