#pragma once

#include <QException>
#include <QString>

namespace zorvik {

// A clipboard item whose words do not have the expected shape.
class ClipboardEventFormatException : public QException {
public:
    explicit ClipboardEventFormatException(const QString& message) : what_(message.toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }
    void raise() const override { throw *this; }
    ClipboardEventFormatException* clone() const override {
        return new ClipboardEventFormatException(*this);
    }

private:
    QByteArray what_;
};

} // namespace zorvik
