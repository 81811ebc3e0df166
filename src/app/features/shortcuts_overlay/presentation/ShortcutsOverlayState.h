#pragma once

#include "app/common/BorrowedFocus.h"
#include "app/features/settings/domain/Hotkey.h"
#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantList>

#include <memory>

namespace zorvik {

class AppEngine;
class HotkeysRepository;
class KeyLayers;
class SettingsShortcut;
struct KeyPress;

// One shown shortcuts overlay: the selected tab, the content with the user's own combinations,
// and its keys while shown. The host's hot keys are asked for once; an answer that comes after
// the overlay closed is dropped.
class ShortcutsOverlayState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QQuickItem* focusItem READ focusItem WRITE setFocusItem NOTIFY focusItemChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // The selected tab's sections: {title, items: [{keys, label, isSyntax}]}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
    // The selected tab's example {title, code, text}, or empty.
    Q_PROPERTY(QVariantMap example READ example NOTIFY contentChanged)
    Q_PROPERTY(QVariantList footer READ footer NOTIFY contentChanged)
public:
    static constexpr int kScrollStep = 120;

    explicit ShortcutsOverlayState(QObject* parent = nullptr);
    ~ShortcutsOverlayState() override;

    void classBegin() override;
    void componentComplete() override {}

    QQuickItem* focusItem() const { return focusItem_; }
    void setFocusItem(QQuickItem* item);
    int selectedTab() const { return selectedTab_; }
    void selectTab(int index);
    QVariantList tabs() const;
    QVariantList sections() const;
    QVariantMap example() const;
    QVariantList footer() const;

    // The keys shown for a row: the in-app shortcut's, a hot key's current ones, or the row's.
    QStringList effectiveKeys(const Shortcut& row) const;
    const QList<Hotkey>& loadedHotkeys() const { return hotkeys_; }

    // The overlay's keys; false passes the key on.
    bool handleKey(const KeyPress& key);

    // For the engine's own start; tests hand in their own host end.
    void open(AppEngine& engine);

signals:
    void focusItemChanged();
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
    QVariantMap rowMap(const Shortcut& row) const;

    std::weak_ptr<KeyLayers> layers_;
    QPointer<SettingsShortcut> settingsShortcut_;
    std::shared_ptr<HotkeysRepository> repository_;
    QList<Hotkey> hotkeys_;
    int selectedTab_ = 0;
    QPointer<QQuickItem> focusItem_;
    BorrowedFocus focus_;
};

} // namespace zorvik
