#pragma once

#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMimeData;

namespace zorvik {

class X11PasteboardReader;
class X11SelectionWatch;

// One of QClipboard's selections: CLIPBOARD, or PRIMARY for QClipboard::Selection. The counter
// follows QClipboard::changed; our own writes count once each, whatever Qt signals for them. On
// the GUI thread reads go through QClipboard; elsewhere through a connection of their own, since
// QClipboard belongs to the GUI thread.
class X11Pasteboard : public QObject, public Pasteboard {
public:
    // Needs the QGuiApplication.
    explicit X11Pasteboard(QClipboard::Mode mode = QClipboard::Clipboard);
    ~X11Pasteboard() override;

    qint64 changeCount() const override { return changeCount_.load(); }
    QStringList types() const override;
    std::optional<QStringList> offeredTypes(std::chrono::milliseconds deadline) const override;
    QByteArray data(const QString& type) const override;
    // Off the GUI thread: bounded, and abandoned once the pasteboard changes.
    PasteboardRead read(const QString& type, const PasteboardReadLimits& limits) const override;
    bool watchChanges(std::function<void()> handler) override;

    void writeText(const QString& text) override;
    void writeFile(const QString& path) override;
    void writeImage(const QImage& image) override;
    void writeLink(const QString& text, const QUrl& url) override;
    void writeFormats(const Formats& formats) override;
    void clear() override;
    bool holdsOwnContent() const override;
    qint64 ownerPid() const override;
    // Both on the GUI thread only.
    bool hasUnseenChange() const override;
    bool lastWriteHeld() const override { return lastWriteHeld_; }

private:
    static bool onGuiThread();
    static QStringList formatsOf(const QStringList& targets);
    // The owner's targets, off the GUI thread; asked for once per change: a capture looks at the
    // types and then reads one of them, and each question is a round trip through the owner.
    QStringList currentTargets(const std::function<bool()>& abandoned) const;
    PasteboardRead readTextTarget(const QStringList& targets, const PasteboardReadLimits& limits,
                                  const std::function<bool()>& abandoned) const;
    void write(QMimeData* mime);

    const QClipboard::Mode mode_;
    std::unique_ptr<X11PasteboardReader> reader_;
    std::unique_ptr<X11SelectionWatch> watch_;
    std::atomic<qint64> changeCount_{0};
    bool writing_ = false;
    bool lastWriteHeld_ = true;
    std::function<void()> changeHandler_;
    mutable QMutex targetsMutex_;
    mutable std::optional<std::pair<qint64, QStringList>> lastTargets_; // change count, targets
};

} // namespace zorvik
