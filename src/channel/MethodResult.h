#pragma once

#include "channel/ChannelErrorCode.h"

#include <QString>
#include <QVariant>

namespace zorvik {

// The answer to a method call: a value, an error, or the marker that nobody handles the method.
struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::Success;
    QVariant value;
    QString errorCode;
    QVariant errorMessage; // a string, or null
    QVariant errorDetails;

    static MethodResult success(const QVariant& value = {}) {
        return {Kind::Success, value, {}, {}, {}};
    }
    static MethodResult error(const QString& code, const QVariant& message = {},
                              const QVariant& details = {}) {
        return {Kind::Error, {}, code, message, details};
    }
    static MethodResult error(ChannelErrorCode code, const QVariant& message = {},
                              const QVariant& details = {}) {
        return error(channelErrorCodeWord(code), message, details);
    }
    static MethodResult notImplemented() { return {Kind::NotImplemented, {}, {}, {}, {}}; }

    bool isSuccess() const { return kind == Kind::Success; }
    bool isError() const { return kind == Kind::Error; }
    bool isNotImplemented() const { return kind == Kind::NotImplemented; }
};

} // namespace zorvik
