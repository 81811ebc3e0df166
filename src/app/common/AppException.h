#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace zorvik {

// A failure the App raises itself with a message. Its text, as shown to the user, is
// "Exception: " followed by the message.
class AppException : public QException {
public:
    explicit AppException(QString message) : message_(std::move(message)), what_(text().toUtf8()) {}

    const QString& message() const { return message_; }
    QString text() const { return QStringLiteral("Exception: ") + message_; }
    const char* what() const noexcept override { return what_.constData(); }

    void raise() const override { throw *this; }
    AppException* clone() const override { return new AppException(*this); }

private:
    QString message_;
    QByteArray what_;
};

} // namespace zorvik
