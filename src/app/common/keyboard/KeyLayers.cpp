#include "app/common/keyboard/KeyLayers.h"

namespace zorvik {

void KeyLayers::add(QObject* owner, Layer layer) {
    layers_.append({QPointer<QObject>(owner), std::move(layer)});
}

void KeyLayers::remove(QObject* owner) {
    layers_.removeIf([owner](const auto& layer) { return layer.first == owner; });
}

bool KeyLayers::offer(const KeyPress& key) const {
    // A copy: a layer may close, and so remove itself, while it handles the key.
    const auto layers = layers_;
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if (it->first && it->second(key))
            return true;
    }
    return false;
}

} // namespace zorvik
