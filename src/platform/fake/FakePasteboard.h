#pragma once

#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QList>
#include <QObject>
#include <QUrl>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace zorvik {

// A pasteboard in memory. Tests set its content as a foreign owner would; reads may come from
// any thread.
class FakePasteboard : public Pasteboard {
public:
    using Content = Formats;

    // Replaces the content as another application would: one change.
    void setContent(const Content& content) { change(content, false); }

    // The same as the server has it, while the GUI thread has not yet seen it: changeCount()
    // moves only at catchUp(), and a write made before then is refused, as X11 does when the
    // writer's last known time is older than the change.
    void setContentUnseen(const Content& content) {
        std::lock_guard lock(mutex_);
        content_ = content;
        own_ = false;
        ++unseen_;
    }
    void catchUp() {
        {
            std::lock_guard lock(mutex_);
            changeCount_ += unseen_;
            unseen_ = 0;
        }
        if (announces && changeHandler_)
            changeHandler_();
    }
    bool hasUnseenChange() const override {
        std::lock_guard lock(mutex_);
        return unseen_ > 0;
    }
    bool lastWriteHeld() const override {
        std::lock_guard lock(mutex_);
        return lastWriteHeld_;
    }

    bool watchChanges(std::function<void()> handler) override {
        changeHandler_ = std::move(handler);
        return announces;
    }

    qint64 changeCount() const override {
        std::lock_guard lock(mutex_);
        return changeCount_;
    }

    QStringList types() const override {
        if (onTypesRead)
            onTypesRead();
        std::lock_guard lock(mutex_);
        QStringList types;
        for (const auto& [type, bytes] : content_)
            types.append(type);
        return types;
    }

    std::optional<QStringList> offeredTypes(std::chrono::milliseconds deadline) const override {
        Q_UNUSED(deadline);
        if (!answers)
            return std::nullopt;
        return types();
    }

    QByteArray data(const QString& type) const override {
        std::lock_guard lock(mutex_);
        for (const auto& [offered, bytes] : content_) {
            if (offered == type)
                return bytes;
        }
        return {};
    }

    void writeText(const QString& text) override { write({{kTextType, text.toUtf8()}}); }
    void writeFile(const QString& path) override {
        write({{kUriListType, QUrl::fromLocalFile(path).toEncoded() + "\r\n"}});
    }
    void writeImage(const QImage& image) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        write({{kPngType, png}});
    }

    void writeLink(const QString& text, const QUrl& url) override {
        write({{kTextType, text.toUtf8()}, {kUriListType, url.toEncoded() + "\r\n"}});
    }
    void writeFormats(const Formats& formats) override { write(formats); }
    void clear() override { write({}); }

    qint64 ownerPid() const override { return owner; }

    bool holdsOwnContent() const override {
        std::lock_guard lock(mutex_);
        return own_;
    }

    // Runs at the start of every types() call, outside the lock: lets a test hold a reader.
    std::function<void()> onTypesRead;
    // Whether changes are announced to the watcher, as the X server does; else it must poll.
    bool announces = false;
    // False for an owner that never answers: offeredTypes() tells so at once.
    bool answers = true;
    // The process that holds the content, as the server would tell.
    std::atomic<qint64> owner = 0;

private:
    void write(const Content& content) {
        {
            std::lock_guard lock(mutex_);
            lastWriteHeld_ = unseen_ == 0;
            if (!lastWriteHeld_)
                return;
        }
        change(content, true);
    }

    void change(const Content& content, bool own) {
        {
            std::lock_guard lock(mutex_);
            content_ = content;
            own_ = own;
            ++changeCount_;
        }
        if (!announces)
            return;
        // As on X11: a write of ours is told once the writer's turn is over.
        if (own) {
            QMetaObject::invokeMethod(
                &turn_,
                [this] {
                    if (changeHandler_)
                        changeHandler_();
                },
                Qt::QueuedConnection);
        } else if (changeHandler_) {
            changeHandler_();
        }
    }

    QObject turn_; // the context of the announcements of our own writes
    mutable std::mutex mutex_;
    Content content_;
    qint64 changeCount_ = 0;
    bool own_ = false;
    int unseen_ = 0;
    bool lastWriteHeld_ = true;
    std::function<void()> changeHandler_;
};

} // namespace zorvik
