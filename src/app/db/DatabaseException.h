#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace zorvik {

// A failed database statement (or a failed open or migration of the file). The message is
// SQLite's own text; the codes are SQLite's result codes, 0 for failures found before SQLite
// was asked (a missing required column, an unavailable data folder).
class DatabaseException : public QException {
public:
    explicit DatabaseException(QString message, int errorCode = 0, int extendedErrorCode = 0,
                               bool duringOpen = false)
        : message_(std::move(message)), errorCode_(errorCode),
          extendedErrorCode_(extendedErrorCode), duringOpen_(duringOpen), what_(message_.toUtf8()) {
    }

    const QString& message() const { return message_; }
    int errorCode() const { return errorCode_; }
    int extendedErrorCode() const { return extendedErrorCode_; }
    // Opening, setting up or migrating the file failed: nothing can be stored.
    bool duringOpen() const { return duringOpen_; }
    const char* what() const noexcept override { return what_.constData(); }

    void raise() const override { throw *this; }
    DatabaseException* clone() const override { return new DatabaseException(*this); }

private:
    QString message_;
    int errorCode_;
    int extendedErrorCode_;
    bool duringOpen_;
    QByteArray what_;
};

} // namespace zorvik
