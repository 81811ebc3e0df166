/*
 * Lets tests play the host end of the menu channel for an AppEngine running on an in-memory
 * preference store. Scripts are looked up by method name as each call arrives, so a script added
 * later applies only to later calls, and inserting a second one for a method replaces the first.
 */
#pragma once

#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "channel/MethodChannel.h"
#include "platform/fake/MemoryKeyValueStore.h"

#include "support/FutureWait.h"

#include <QHash>
#include <QList>
#include <gtest/gtest.h>

#include <functional>

namespace zorvik::test {

// An engine whose host answers each method as the test scripts it and records every call.
// A method without a script is left unanswered until the test answers it from `pending`.
struct SettingsHostRig {
    using Script = std::function<void(const MethodCall&, const MethodChannel::Reply&)>;

    MemoryKeyValueStore preferences;
    // The engine is initialised after preferences, so the lambda can take its address; the
    // immediately invoked lambda builds the PlatformServices handed to the engine.
    AppEngine engine{nullptr, [this] {
                         PlatformServices platform;
                         platform.preferences = &preferences;
                         return platform;
                     }()};
    // Uses the router's channel name so that linking joins it to the engine's channel.
    MethodChannel host{MenuChannelRouter::kChannelName};
    QHash<QString, Script> scripts;
    QList<MethodCall> calls;
    QList<QPair<QString, MethodChannel::Reply>> pending;

    SettingsHostRig() {
        MethodChannel::link(host, engine.channel());
        host.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            calls.append(call);
            // Looked up per call: a script inserted while a call waits in pending does not answer
            // that call.
            if (const auto it = scripts.constFind(call.method); it != scripts.constEnd())
                (*it)(call, r);
            else
                pending.append({call.method, r});
        });
    }

    void answer(const QString& method, const QVariant& value) {
        // Replaces any earlier script for the method; the value is captured by copy and given to
        // every later call.
        scripts.insert(method, [value](const MethodCall&, const MethodChannel::Reply& r) {
            r(MethodResult::success(value));
        });
    }
    void refuse(const QString& method, const QString& code, const QString& message) {
        scripts.insert(method, [code, message](const MethodCall&, const MethodChannel::Reply& r) {
            r(MethodResult::error(code, message));
        });
    }
    // Answers the oldest unanswered call of the method.
    void answerPending(const QString& method, const QVariant& value) {
        // Searches from the front so the oldest call is answered; takeAt removes it before the
        // reply runs, so pending is already up to date if the reply leads to new calls.
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (pending[i].first == method) {
                const MethodChannel::Reply reply = pending.takeAt(i).second;
                reply(MethodResult::success(value));
                return;
            }
        }
        // Reached only when no call of the method waits; it records a non-fatal failure and
        // answers nothing.
        ADD_FAILURE() << "no pending " << method.toStdString();
    }

    QStringList methods() const {
        QStringList names;
        for (const MethodCall& call : calls)
            names << call.method;
        return names;
    }
    MenuChannelRouter& router() { return MenuChannelRouter::instance(engine); }
};

// Builds the map the host sends for one hot-key row, with every integer field widened to qint64.
inline QVariantMap hotkeyPayload(int id, int keyCode, int modifiers, const QString& display,
                                 bool isDefault) {
    return {{"id", qint64(id)},
            {"keyCode", qint64(keyCode)},
            {"modifiers", qint64(modifiers)},
            {"display", display},
            {"isDefault", isDefault}};
}

} // namespace zorvik::test
