#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace zorvik {

// A payload read strictly that does not have the expected shape. A QException, so a future
// carries it with its type.
class PayloadFormatException : public QException {
public:
    explicit PayloadFormatException(const QString& message) : what_(message.toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }
    void raise() const override { throw *this; }
    PayloadFormatException* clone() const override { return new PayloadFormatException(*this); }

private:
    QByteArray what_;
};

} // namespace zorvik
