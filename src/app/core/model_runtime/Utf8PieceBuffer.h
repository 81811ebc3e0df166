#pragma once

#include <QByteArray>
#include <QString>

namespace zorvik {

// Joins the bytes of token pieces and hands out only whole UTF-8 sequences: a character split
// over two tokens comes out with the second.
class Utf8PieceBuffer {
public:
    // Adds bytes and returns the text that is complete so far (maybe empty).
    QString take(const char* bytes, qsizetype size);

private:
    QByteArray pending_;
};

} // namespace zorvik
