/*
 * An exception for a host's error reply, carrying its code, message and optional details.
 */
#pragma once

#include <QException>
#include <QString>
#include <QVariant>

namespace zorvik {

// The host answered a call with an error reply.
class ChannelException : public QException {
public:
    ChannelException(QString code, QString message, QVariant details = {})
        : code_(std::move(code)), message_(std::move(message)), details_(std::move(details)),
          what_((code_ + ": " + message_).toUtf8()) {}

    const QString& code() const { return code_; }
    const QString& message() const { return message_; }
    const QVariant& details() const { return details_; }
    const char* what() const noexcept override { return what_.constData(); }

    // raise and clone let a QFuture store the exception and rethrow it as this type.
    void raise() const override { throw *this; }
    ChannelException* clone() const override { return new ChannelException(*this); }

private:
    QString code_;
    QString message_;
    QVariant details_;
    QByteArray what_;
};

} // namespace zorvik
