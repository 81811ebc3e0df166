#pragma once

#include "app/common/BorrowedFocus.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickItem>

#include <memory>

namespace zorvik {

class AppEngine;
class KeyLayers;
class LocalShortcutsController;
class SettingsController;
struct KeyPress;

// One shown settings drawer: finds (and on a later opening reloads) its controllers, takes the
// window's keys while shown, and closes once. The view runs the animations.
class SettingsDrawerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The drawer's own focus item: focused after the first frame, the old focus back on removal.
    Q_PROPERTY(QQuickItem* focusItem READ focusItem WRITE setFocusItem NOTIFY focusItemChanged)
    Q_PROPERTY(bool hasPrivacy READ hasPrivacy NOTIFY openedChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
public:
    explicit SettingsDrawerState(QObject* parent = nullptr);
    ~SettingsDrawerState() override;

    // Before the view's bindings run: the controllers they bind to exist by then.
    void classBegin() override;
    void componentComplete() override {}

    QQuickItem* focusItem() const { return focusItem_; }
    void setFocusItem(QQuickItem* item);
    bool hasPrivacy() const { return hasPrivacy_; }
    bool closing() const { return closing_; }

    // Close button, backdrop, Escape, the in-app shortcut: only the first call counts.
    Q_INVOKABLE void close();
    // The view's closing animation has ended.
    Q_INVOKABLE void finishClose();
    // "Restore all": every global hot key and the in-app shortcut, without waiting.
    Q_INVOKABLE void restoreAll();

    // The drawer's keys; false passes the key on.
    bool handleKey(const KeyPress& key);

signals:
    void focusItemChanged();
    void openedChanged();
    void closingChanged();
    // The view starts its closing animation.
    void closingStarted();
    // Once, after the closing animation: the drawer's onClose.
    void closed();

private:
    void open(AppEngine& engine);
    bool handleRecordingKey(const KeyPress& key);

    QPointer<AppEngine> engine_;
    std::weak_ptr<KeyLayers> layers_;
    QPointer<SettingsController> settings_;
    QPointer<LocalShortcutsController> local_;
    QPointer<QQuickItem> focusItem_;
    BorrowedFocus focus_;
    bool hasPrivacy_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

} // namespace zorvik
