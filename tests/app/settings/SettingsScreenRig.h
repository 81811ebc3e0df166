/*
 * Extends MainPageRig with the full main view in a shown 1000×720 window, stepped animations and
 * the in-app shortcut controller on its own memory store. It replaces the host's call handler with
 * one that logs method names to hostCalls and answers from scripts or queues in pending, like
 * SettingsHostRig but with state of its own. The animation driver, host handler and local-shortcut
 * controller are all set up before the root view loads. The destructor disconnects the watches
 * before it removes the driver.
 */
#pragma once

#include "app/features/settings/data/LocalShortcutsRepositoryImpl.h"
#include "app/features/settings/di/SettingsBinding.h"
#include "app/features/settings/presentation/LocalShortcutsController.h"
#include "app/features/update_badge/presentation/UpdateBadgeController.h"
#include "platform/fake/MemoryKeyValueStore.h"

#include "app/settings/SettingsHostRig.h"
#include "support/MainPageRig.h"
#include "support/SteppedAnimationDriver.h"

#include <QQuickItem>
#include <QTest>

namespace zorvik::test {

// The main window's whole view in a shown window, with the in-app shortcut on a memory store,
// stepped animations and a host whose answers the test scripts (unscripted calls wait).
struct SettingsScreenRig : MainPageRig {
    MemoryKeyValueStore preferences;
    SteppedAnimationDriver animations;
    QHash<QString, SettingsHostRig::Script> scripts;
    QList<QPair<QString, MethodChannel::Reply>> pending;
    // Count only changes to hidden: each visibility change fires the watch, and changes to shown
    // add zero.
    int drawerCloses = 0;
    int overlayCloses = 0;
    QList<QMetaObject::Connection> watches;

    SettingsScreenRig() {
        animations.install();
        // Set on the host channel inherited from MainPageRig, in place of its earlier handler.
        host.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            hostCalls << call.method;
            if (const auto it = scripts.constFind(call.method); it != scripts.constEnd())
                (*it)(call, r);
            else
                pending.append({call.method, r});
        });
        UpdateBadgeController::install(engine);
        // Put in before the root view loads, so the view finds this controller over the memory
        // store.
        SettingsBinding::putLocalShortcuts(
            engine.services(), std::make_shared<LocalShortcutsController>(
                                   std::make_shared<LocalShortcutsRepositoryImpl>(preferences)));
        watches << QObject::connect(
            &bus(), &KeyboardEventsController::settingsDrawerVisibleChanged,
            [this] { drawerCloses += bus().settingsDrawerVisible() ? 0 : 1; });
        watches << QObject::connect(
            &bus(), &KeyboardEventsController::shortcutsOverlayVisibleChanged,
            [this] { overlayCloses += bus().shortcutsOverlayVisible() ? 0 : 1; });
        window.resize(1000, 720);
        // A failed load is only reported; the constructor still shows the window and waits for it.
        EXPECT_TRUE(engine.runRootView(QStringLiteral("shell/MainApp.qml")));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~SettingsScreenRig() {
        // Connections are removed first, since their lambdas use this rig's members.
        for (const QMetaObject::Connection& watch : watches)
            QObject::disconnect(watch);
        animations.uninstall();
    }

    void answer(const QString& method, const QVariant& value) {
        scripts.insert(method, [value](const MethodCall&, const MethodChannel::Reply& r) {
            r(MethodResult::success(value));
        });
    }
    void answerPending(const QString& method, const QVariant& value) {
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (pending[i].first == method) {
                pending.takeAt(i).second(MethodResult::success(value));
                return;
            }
        }
        ADD_FAILURE() << "no pending " << method.toStdString();
    }
    bool hasPending(const QString& method) const {
        return std::any_of(pending.cbegin(), pending.cend(),
                           [&](const auto& p) { return p.first == method; });
    }

    // In the visual tree: delegates have no QObject parent.
    QQuickItem* find(const QString& name) const { return find(engine.rootItem(), name); }
    // Depth-first, checking each child before its subtree, so the first match in that order wins;
    // nullptr when nothing has the name.
    static QQuickItem* find(QQuickItem* item, const QString& name) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == name)
                return child;
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    bool shown(const QString& name) const {
        // An item that exists but is hidden counts as not shown.
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        // keyClick sends both press and release; queued events then run so queued handlers have
        // acted before the test checks.
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        runQueuedEvents();
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        // ASSERT returns from this void helper early when the item is missing, so no click is
        // sent.
        ASSERT_TRUE(item) << name.toStdString();
        // Clicks at the item's centre, mapped into scene coordinates for the window.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        runQueuedEvents();
    }
    // Lets the slide animations run to their end.
    void animate(int milliseconds = 300) {
        // The stepped driver advances by the given time, and queued events then run.
        animations.run(milliseconds);
        runQueuedEvents();
    }
};

} // namespace zorvik::test
