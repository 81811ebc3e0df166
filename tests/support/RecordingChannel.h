#pragma once

#include "channel/MethodChannel.h"
#include "support/FutureWait.h"

#include <QList>

#include <memory>
#include <optional>

namespace zorvik::test {

// The App's end of a menu channel for host tests: records every call the host sends (answering
// null, as the App's router does) and calls the host, waiting for its answer.
class RecordingChannel {
public:
    RecordingChannel() : channel(QStringLiteral("com.zorvik.app/menu")) {
        channel.setMethodCallHandler([this](const MethodCall& call, const MethodChannel::Reply& r) {
            calls.append(call);
            r(MethodResult::success());
        });
    }

    // The host's answer, or nothing when none came in time.
    std::optional<MethodResult> call(const QString& method, const QVariant& arguments = {}) {
        auto result = std::make_shared<std::optional<MethodResult>>();
        channel.invokeMethod(method, arguments, [result](const MethodResult& r) { *result = r; });
        waitUntil([&result] { return result->has_value(); });
        return *result;
    }

    QStringList methods() const {
        QStringList names;
        for (const MethodCall& c : calls)
            names << c.method;
        return names;
    }

    MethodChannel channel;
    QList<MethodCall> calls;
};

} // namespace zorvik::test
