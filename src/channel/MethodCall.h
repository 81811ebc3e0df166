#pragma once

#include <QString>
#include <QVariant>

namespace zorvik {

// One call on a method channel: a method name and its single argument value.
struct MethodCall {
    QString method;
    QVariant arguments;
};

} // namespace zorvik
