#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace SQLite {
class Statement;
}

namespace zorvik {

// Reads the columns of the current result row one after another, in select order.
class RowReader {
public:
    explicit RowReader(SQLite::Statement& statement) : statement_(statement) {}

    qint64 integer();
    std::optional<qint64> optionalInteger();
    QString text();
    // The text as SQLite holds it, in UTF-8, in a buffer of its own size.
    QByteArray utf8();
    std::optional<QByteArray> optionalUtf8();
    std::optional<QString> optionalText();
    QDateTime dateTime();
    std::optional<QDateTime> optionalDateTime();

private:
    SQLite::Statement& statement_;
    int index_ = 0;
};

} // namespace zorvik
