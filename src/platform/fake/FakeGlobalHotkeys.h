#pragma once

#include "platform/GlobalHotkeys.h"

#include <QList>
#include <QMap>

namespace zorvik {

// Keeps registrations in a map; combinations listed in `refused` are held by "another client".
class FakeGlobalHotkeys : public GlobalHotkeys {
public:
    struct Combo {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        bool operator==(const Combo&) const = default;
    };

    Status registerHotkey(int id, quint32 keyCode, quint32 modifiers) override {
        registered.remove(id);
        const Combo combo{keyCode, modifiers};
        if (refused.contains(combo))
            return Status::Refused;
        registered.insert(id, combo);
        return Status::Ok;
    }
    void unregisterHotkey(int id) override { registered.remove(id); }
    void setPressedHandler(std::function<void(int)> handler) override {
        pressed = std::move(handler);
    }

    QMap<int, Combo> registered;
    QList<Combo> refused;
    std::function<void(int)> pressed;
};

} // namespace zorvik
