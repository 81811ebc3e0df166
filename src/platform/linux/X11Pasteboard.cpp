#include "platform/linux/X11Pasteboard.h"

#include "platform/linux/X11PasteboardReader.h"
#include "platform/linux/X11SelectionWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>
#include <QUrl>

namespace zorvik {

namespace {

// Text targets in the order Qt prefers them; STRING is Latin-1.
constexpr const char* kUtf8Targets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"};
constexpr const char* kLatin1Target = "STRING";

// Targets of the selection protocol itself, not formats of the content.
bool isProtocolTarget(const QString& target) {
    static const QStringList protocol = {"TARGETS",      "MULTIPLE", "TIMESTAMP",
                                         "SAVE_TARGETS", "DELETE",   "INCR"};
    return protocol.contains(target);
}

// The format name Qt gives an X target.
QString formatForTarget(const QString& target) {
    if (target == "UTF8_STRING" || target == "STRING" || target == "TEXT")
        return QString::fromLatin1(Pasteboard::kTextType);
    return target;
}

} // namespace

X11Pasteboard::X11Pasteboard(QClipboard::Mode mode) : mode_(mode) {
    const QString selection =
        mode == QClipboard::Selection ? QStringLiteral("PRIMARY") : QStringLiteral("CLIPBOARD");
    reader_ = std::make_unique<X11PasteboardReader>(selection);
    watch_ = std::make_unique<X11SelectionWatch>(selection.toLatin1());
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode != mode_ || writing_)
                    return;
                ++changeCount_;
                if (changeHandler_)
                    changeHandler_();
            });
}

X11Pasteboard::~X11Pasteboard() = default;

bool X11Pasteboard::onGuiThread() {
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

QStringList X11Pasteboard::types() const {
    if (onGuiThread()) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode_);
        return mime ? mime->formats() : QStringList();
    }
    return formatsOf(currentTargets({}));
}

QStringList X11Pasteboard::currentTargets(const std::function<bool()>& abandoned) const {
    const qint64 count = changeCount_.load();
    {
        const QMutexLocker lock(&targetsMutex_);
        if (lastTargets_ && lastTargets_->first == count)
            return lastTargets_->second;
    }
    const QStringList targets = reader_->targets(abandoned);
    // A failed question is asked again; a list that a change overtook is not kept.
    if (!targets.isEmpty() && changeCount_.load() == count) {
        const QMutexLocker lock(&targetsMutex_);
        lastTargets_ = {count, targets};
    }
    return targets;
}

std::optional<QStringList> X11Pasteboard::offeredTypes(std::chrono::milliseconds deadline) const {
    if (onGuiThread())
        return types();
    const std::optional<QStringList> targets = reader_->offeredTargets(deadline);
    return targets ? std::optional(formatsOf(*targets)) : std::nullopt;
}

QStringList X11Pasteboard::formatsOf(const QStringList& targets) {
    QStringList formats;
    for (const QString& target : targets) {
        const QString format = formatForTarget(target);
        if (!isProtocolTarget(target) && !formats.contains(format))
            formats.append(format);
    }
    return formats;
}

QByteArray X11Pasteboard::data(const QString& type) const {
    if (onGuiThread()) {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode_);
        return mime ? mime->data(type) : QByteArray();
    }
    // Other readers than the capture give the owner as long as Qt does.
    PasteboardReadLimits limits;
    limits.deadline = std::chrono::seconds(5);
    return read(type, limits).bytes;
}

PasteboardRead X11Pasteboard::read(const QString& type, const PasteboardReadLimits& limits) const {
    if (onGuiThread())
        return Pasteboard::read(type, limits);
    const qint64 start = changeCount_.load();
    const auto abandoned = [this, start] { return changeCount_.load() != start; };
    if (type == kTextType)
        return readTextTarget(currentTargets(abandoned), limits, abandoned);
    return reader_->convert(type, limits, abandoned);
}

bool X11Pasteboard::watchChanges(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
    return reader_->serverAnnouncesOwners();
}

PasteboardRead X11Pasteboard::readTextTarget(const QStringList& targets,
                                             const PasteboardReadLimits& limits,
                                             const std::function<bool()>& abandoned) const {
    // A target that the owner refuses leaves the next one to try; any other failure is final.
    for (const char* target : kUtf8Targets) {
        if (!targets.contains(target))
            continue;
        PasteboardRead read = reader_->convert(target, limits, abandoned);
        if (read.status != PasteboardRead::Status::missing)
            return read;
    }
    if (targets.contains(kLatin1Target)) {
        PasteboardRead read = reader_->convert(kLatin1Target, limits, abandoned);
        if (read.ok())
            read.bytes = QString::fromLatin1(read.bytes).toUtf8();
        return read;
    }
    PasteboardRead none;
    return none;
}

void X11Pasteboard::writeText(const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    write(mime);
}

void X11Pasteboard::writeFile(const QString& path) {
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    write(mime);
}

void X11Pasteboard::writeImage(const QImage& image) {
    auto* mime = new QMimeData;
    mime->setImageData(image);
    write(mime);
}

void X11Pasteboard::writeLink(const QString& text, const QUrl& url) {
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setUrls({url});
    write(mime);
}

void X11Pasteboard::writeFormats(const Formats& formats) {
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : formats) {
        // Qt answers the protocol's own targets itself.
        if (!isProtocolTarget(format))
            mime->setData(format, bytes);
    }
    write(mime);
}

void X11Pasteboard::clear() {
    writing_ = true;
    QGuiApplication::clipboard()->clear(mode_);
    writing_ = false;
    lastWriteHeld_ = watch_->owner() == XCB_WINDOW_NONE;
    ++changeCount_;
}

bool X11Pasteboard::hasUnseenChange() const {
    return onGuiThread() && watch_->qtIsBehind();
}

bool X11Pasteboard::holdsOwnContent() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return mode_ == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

qint64 X11Pasteboard::ownerPid() const {
    return reader_->ownerPid();
}

void X11Pasteboard::write(QMimeData* mime) {
    // Qt signals our own write itself; counting here instead keeps it at exactly one.
    writing_ = true;
    QGuiApplication::clipboard()->setMimeData(mime, mode_);
    writing_ = false;
    // Qt stamps the request with the last time it has seen: while it is behind the server, the
    // server may refuse it.
    lastWriteHeld_ = watch_->ownedByQt();
    ++changeCount_;
    // Told once the writer's turn is over: one that marks its own change as seen (a paste from
    // the history) has done so by the time the watcher looks.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (changeHandler_)
                changeHandler_();
        },
        Qt::QueuedConnection);
}

} // namespace zorvik
