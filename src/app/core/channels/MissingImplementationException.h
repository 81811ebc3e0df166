/*
 * Exception for a method the host does not implement. Its message is built once as UTF-8 and kept
 * in the object, so the pointer from what() stays valid for the exception's life.
 */
#pragma once

#include <QException>
#include <QString>

namespace zorvik {

// No handler of the host takes the method.
class MissingImplementationException : public QException {
public:
    explicit MissingImplementationException(const QString& method)
        : what_(("No implementation found for method " + method).toUtf8()) {}

    const char* what() const noexcept override { return what_.constData(); }
    // raise and clone follow QException's contract, so a QFuture can carry the exception across
    // threads and rethrow it as this exact type.
    void raise() const override { throw *this; }
    MissingImplementationException* clone() const override {
        return new MissingImplementationException(*this);
    }

private:
    QByteArray what_;
};

} // namespace zorvik
