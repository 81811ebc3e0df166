/*
 * A QException that keeps a UTF-8 copy of its message, so what() stays valid as long as the
 * exception and clone()/raise() let a QFuture rethrow it.
 */
#pragma once

#include <QException>
#include <QString>

namespace zorvik {

class ClipboardFileException : public QException {
public:
    explicit ClipboardFileException(const QString& message) : what_(message.toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }
    void raise() const override { throw *this; }
    ClipboardFileException* clone() const override { return new ClipboardFileException(*this); }

private:
    QByteArray what_;
};

} // namespace zorvik
