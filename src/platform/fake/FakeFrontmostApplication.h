#pragma once

#include "platform/FrontmostApplication.h"

#include <mutex>

namespace zorvik {

// A frontmost application the test chooses; counts how often its icon was read.
class FakeFrontmostApplication : public FrontmostApplication {
public:
    void set(std::optional<FrontmostApplicationInfo> app, const QImage& icon = {}) {
        std::lock_guard lock(mutex_);
        app_ = std::move(app);
        icon_ = icon;
    }

    int iconReads() const {
        std::lock_guard lock(mutex_);
        return iconReads_;
    }

    std::optional<FrontmostApplicationInfo> current() const override {
        std::lock_guard lock(mutex_);
        return app_;
    }

    QImage icon(const FrontmostApplicationInfo& app) const override {
        std::lock_guard lock(mutex_);
        ++iconReads_;
        return app_ && app_->window == app.window ? icon_ : QImage();
    }

private:
    mutable std::mutex mutex_;
    std::optional<FrontmostApplicationInfo> app_;
    QImage icon_;
    mutable int iconReads_ = 0;
};

} // namespace zorvik
