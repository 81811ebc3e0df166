#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

#include <atomic>
#include <memory>

class QMimeData;

namespace zorvik {

class X11PasteboardReader;

// QClipboard's CLIPBOARD selection. The counter follows QClipboard::changed; our own writes
// count once each, whatever Qt signals for them. On the GUI thread reads go through QClipboard;
// elsewhere through a connection of their own, since QClipboard belongs to the GUI thread.
class X11Pasteboard : public QObject, public Pasteboard {
public:
    // Needs the QGuiApplication.
    X11Pasteboard();
    ~X11Pasteboard() override;

    qint64 changeCount() const override { return changeCount_.load(); }
    QStringList types() const override;
    QByteArray data(const QString& type) const override;

    void writeText(const QString& text) override;
    void writeFile(const QString& path) override;
    void writeImage(const QImage& image) override;
    void writeLink(const QString& text, const QUrl& url) override;
    void writeFormats(const Formats& formats) override;
    void clear() override;

private:
    static bool onGuiThread();
    QByteArray readTextTarget(const QStringList& targets) const;
    void write(QMimeData* mime);

    std::unique_ptr<X11PasteboardReader> reader_;
    std::atomic<qint64> changeCount_{0};
    bool writing_ = false;
};

} // namespace zorvik
