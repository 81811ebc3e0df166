#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace zorvik {

// A model download that was cut short or stalled more often than it may be resumed; no file is
// kept. The engine answers it with its one fresh download.
class ModelDownloadTruncatedException : public std::runtime_error {
public:
    ModelDownloadTruncatedException(const QString& message, qint64 received)
        : std::runtime_error(message.toStdString()), received_(received) {}

    // Bytes stored when the last attempt ended.
    qint64 received() const { return received_; }

private:
    qint64 received_;
};

} // namespace zorvik
