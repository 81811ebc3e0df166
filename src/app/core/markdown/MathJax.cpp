#include "app/core/markdown/MathJax.h"

#include "ground/logging/LogCategories.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>

namespace zorvik {

MathJax::MathJax(QString bundlePath) : bundlePath_(std::move(bundlePath)) {}

MathJax::~MathJax() = default;

bool MathJax::load() {
    if (js_ || failed_)
        return bool(js_);
    QElapsedTimer clock;
    clock.start();
    QFile file(bundlePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMarkdown).noquote() << "[Markdown] no MathJax bundle at" << bundlePath_;
        return loaded(false, clock.elapsed());
    }
    auto js = std::make_unique<QJSEngine>();
    js->installExtensions(QJSEngine::ConsoleExtension);
    const QJSValue result = js->evaluate(QString::fromUtf8(file.readAll()), bundlePath_);
    if (result.isError() || !js->globalObject().property("ZorvikMath").isObject()) {
        qCWarning(lcMarkdown).noquote() << "[Markdown] MathJax did not load:" << result.toString();
        return loaded(false, clock.elapsed());
    }
    js_ = std::move(js);
    return loaded(true, clock.elapsed());
}

bool MathJax::loaded(bool ok, qint64 milliseconds) {
    failed_ = !ok;
    load_ = Load{ok, milliseconds};
    return ok;
}

QString MathJax::render(const QString& tex, bool display) {
    if (!load())
        return {};
    QJSValue renderer = js_->globalObject().property("ZorvikMath").property("render");
    const QJSValue svg = renderer.call({QJSValue(tex), QJSValue(display)});
    if (svg.isError() || !svg.isString()) {
        qCWarning(lcMarkdown) << "[Markdown] a formula could not be drawn";
        return {};
    }
    return svg.toString();
}

} // namespace zorvik
