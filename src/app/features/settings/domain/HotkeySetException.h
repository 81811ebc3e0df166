#pragma once

#include "app/features/settings/domain/HotkeySetErrorCode.h"

#include <QByteArray>
#include <QException>
#include <QString>

namespace zorvik {

// The host refused a combination for a hot key; the message is the host's.
class HotkeySetException : public QException {
public:
    HotkeySetException(int id, HotkeySetErrorCode code, QString message)
        : id_(id), code_(code), message_(std::move(message)),
          what_(QStringLiteral("HotkeySetException(id: %1, code: HotkeySetErrorCode.%2, "
                               "message: %3)")
                    .arg(id)
                    .arg(hotkeySetErrorCodeName(code), message_)
                    .toUtf8()) {}

    int id() const { return id_; }
    HotkeySetErrorCode code() const { return code_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.constData(); }

    void raise() const override { throw *this; }
    HotkeySetException* clone() const override { return new HotkeySetException(*this); }

private:
    int id_;
    HotkeySetErrorCode code_;
    QString message_;
    QByteArray what_;
};

} // namespace zorvik
