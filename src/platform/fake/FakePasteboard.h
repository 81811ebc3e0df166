#pragma once

#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QList>
#include <QUrl>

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
    void setContent(const Content& content) {
        replace(content);
        if (announces && changeHandler_)
            changeHandler_();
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

    QByteArray data(const QString& type) const override {
        std::lock_guard lock(mutex_);
        for (const auto& [offered, bytes] : content_) {
            if (offered == type)
                return bytes;
        }
        return {};
    }

    void writeText(const QString& text) override { setContent({{kTextType, text.toUtf8()}}); }
    void writeFile(const QString& path) override {
        setContent({{kUriListType, QUrl::fromLocalFile(path).toEncoded() + "\r\n"}});
    }
    void writeImage(const QImage& image) override {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        setContent({{kPngType, png}});
    }

    void writeLink(const QString& text, const QUrl& url) override {
        setContent({{kTextType, text.toUtf8()}, {kUriListType, url.toEncoded() + "\r\n"}});
    }
    void writeFormats(const Formats& formats) override { setContent(formats); }
    void clear() override { setContent({}); }

    // Runs at the start of every types() call, outside the lock: lets a test hold a reader.
    std::function<void()> onTypesRead;
    // Whether changes are announced to the watcher, as the X server does; else it must poll.
    bool announces = false;

private:
    void replace(const Content& content) {
        std::lock_guard lock(mutex_);
        content_ = content;
        ++changeCount_;
    }

    mutable std::mutex mutex_;
    Content content_;
    qint64 changeCount_ = 0;
    std::function<void()> changeHandler_;
};

} // namespace zorvik
