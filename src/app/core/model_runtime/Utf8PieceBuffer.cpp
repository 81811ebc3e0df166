#include "app/core/model_runtime/Utf8PieceBuffer.h"

namespace zorvik {

namespace {

// The length of the sequence a lead byte starts; 1 for anything that is not a lead byte, so
// stray bytes pass on (as replacement characters) instead of holding the stream up.
int sequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Where a trailing, incomplete sequence starts; size when the bytes end on a whole one.
qsizetype completeLength(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // continuation byte: look further back for its lead
        return sequenceLength(byte) > back ? size - back : size;
    }
    return size;
}

} // namespace

QString Utf8PieceBuffer::take(const char* bytes, qsizetype size) {
    pending_.append(bytes, size);
    const qsizetype complete = completeLength(pending_);
    QString text = QString::fromUtf8(pending_.constData(), complete);
    pending_.remove(0, complete);
    return text;
}

} // namespace zorvik
