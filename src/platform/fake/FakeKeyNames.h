#pragma once

#include "platform/KeyNames.h"

#include <QHash>

namespace zorvik {

// A layout given as a table: key code → symbol, native scan code → key code.
class FakeKeyNames : public KeyNames {
public:
    std::optional<QString> symbol(quint32 keyCode) const override {
        const auto it = symbols.constFind(keyCode);
        return it == symbols.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    std::optional<quint32> keyCodeFromNative(quint32 nativeScanCode) const override {
        const auto it = nativeKeyCodes.constFind(nativeScanCode);
        return it == nativeKeyCodes.cend() ? std::nullopt : std::optional<quint32>(*it);
    }

    QHash<quint32, QString> symbols;
    QHash<quint32, quint32> nativeKeyCodes;
};

} // namespace zorvik
