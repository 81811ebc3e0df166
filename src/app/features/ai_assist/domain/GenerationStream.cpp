/*
 * After fail, close or cancel every call here does nothing, so at most one final signal is
 * emitted.
 */
#include "app/features/ai_assist/domain/GenerationStream.h"

namespace zorvik {

void GenerationStream::add(const QString& text) {
    if (!closed_)
        emit piece(text);
}

void GenerationStream::fail(const QString& message) {
    if (closed_)
        return;
    closed_ = true;
    emit failed(message);
}

void GenerationStream::close() {
    if (closed_)
        return;
    closed_ = true;
    emit finished();
}

} // namespace zorvik
