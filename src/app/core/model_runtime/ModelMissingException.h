#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace zorvik {

// The active model cannot be opened because its file is not there as it was installed (no
// record, a deleted file, another size): installing it again repairs it.
class ModelMissingException : public QException {
public:
    explicit ModelMissingException(const QString& message) : what_(message.toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }
    void raise() const override { throw *this; }
    ModelMissingException* clone() const override { return new ModelMissingException(*this); }

private:
    QByteArray what_;
};

} // namespace zorvik
