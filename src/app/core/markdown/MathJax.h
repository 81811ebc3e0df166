#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QJSEngine;

namespace zorvik {

// MathJax in a JavaScript engine of its own. The engine is bound to the thread that first
// renders, so create, use and destroy this on one thread. The bundle is loaded on the first
// formula, so whoever makes it never waits for it.
class MathJax {
public:
    // How loading the bundle went.
    struct Load {
        bool ok = false;
        qint64 milliseconds = 0;
    };

    explicit MathJax(QString bundlePath);
    ~MathJax();
    MathJax(const MathJax&) = delete;
    MathJax& operator=(const MathJax&) = delete;

    // The formula as SVG; empty when it could not be drawn.
    QString render(const QString& tex, bool display);
    // How loading went, once: after the render that tried it.
    std::optional<Load> takeLoad() { return std::exchange(load_, std::nullopt); }

private:
    bool load();
    bool loaded(bool ok, qint64 milliseconds);

    QString bundlePath_;
    std::unique_ptr<QJSEngine> js_;
    bool failed_ = false;
    std::optional<Load> load_;
};

} // namespace zorvik
