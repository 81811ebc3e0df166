#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQmlEngine>

#include <functional>

namespace zorvik {

struct KeyPress;

// The screens shown above the main window's page (the settings drawer, the shortcuts overlay):
// each sees a key before the page's rules, the one added last first. A layer is gone with its
// owner.
class KeyLayers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the main window's page makes its own")
public:
    using Layer = std::function<bool(const KeyPress&)>;

    void add(QObject* owner, Layer layer);
    void remove(QObject* owner);
    // Whether a layer took the key.
    bool offer(const KeyPress& key) const;

private:
    QList<QPair<QPointer<QObject>, Layer>> layers_;
};

} // namespace zorvik
