#pragma once

#include "platform/DesktopNotifier.h"

#include <QStringList>

namespace zorvik {

// Keeps every notification as "title: body", for tests.
class RecordingDesktopNotifier : public DesktopNotifier {
public:
    void notify(const QString& title, const QString& body) override {
        notifications << title + QStringLiteral(": ") + body;
    }

    QStringList notifications;
};

} // namespace zorvik
