#pragma once

#include "app/features/clipboard_history/domain/RawClipboardEvent.h"

#include <QObject>

namespace zorvik {

// The bridge's stream of captures: every listener gets every event; nothing is buffered.
class ClipboardEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void captured(const zorvik::RawClipboardEvent& event);
};

} // namespace zorvik
