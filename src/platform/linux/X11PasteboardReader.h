#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace zorvik {

class XcbConnection;

// Reads the CLIPBOARD selection on an X connection of its own, so that threads other than the
// GUI thread can read it while Qt keeps serving our own content. One conversion at a time.
class X11PasteboardReader {
public:
    X11PasteboardReader();
    ~X11PasteboardReader();

    X11PasteboardReader(const X11PasteboardReader&) = delete;
    X11PasteboardReader& operator=(const X11PasteboardReader&) = delete;

    // The target names the owner offers; empty when there is no owner or no server.
    QStringList targets();
    // The owner's data for one target; none when it refused or did not answer in time.
    std::optional<QByteArray> convert(const QString& target);

private:
    bool connectToServer();
    quint32 atom(const QString& name);
    QString atomName(quint32 atom);
    std::optional<QByteArray> convertLocked(quint32 target);
    std::optional<QByteArray> readProperty(bool* incremental);
    std::optional<QByteArray> readIncrementally();

    std::mutex mutex_;
    std::unique_ptr<XcbConnection> connection_;
    quint32 window_ = 0;
    quint32 clipboardAtom_ = 0;
    quint32 targetsAtom_ = 0;
    quint32 incrAtom_ = 0;
    quint32 propertyAtom_ = 0;
    QHash<QString, quint32> atoms_;
    QHash<quint32, QString> names_;
};

} // namespace zorvik
