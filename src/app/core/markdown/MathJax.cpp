#include "app/core/markdown/MathJaxWorker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJSEngine>
#include <QLoggingCategory>

namespace zorvik {

Q_LOGGING_CATEGORY(lcMath, "zorvik.markdown")

MathJaxWorker::MathJaxWorker(QString bundlePath) : bundlePath_(std::move(bundlePath)) {}

MathJaxWorker::~MathJaxWorker() = default;

bool MathJaxWorker::load() {
    if (js_ || failed_)
        return bool(js_);
    QElapsedTimer clock;
    clock.start();
    QFile file(bundlePath_);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcMath).noquote() << "[Markdown] no MathJax bundle at" << bundlePath_;
        failed_ = true;
        emit loadFinished(false, clock.elapsed());
        return false;
    }
    auto js = std::make_unique<QJSEngine>();
    js->installExtensions(QJSEngine::ConsoleExtension);
    const QJSValue result = js->evaluate(QString::fromUtf8(file.readAll()), bundlePath_);
    if (result.isError() || !js->globalObject().property("ZorvikMath").isObject()) {
        qCWarning(lcMath).noquote() << "[Markdown] MathJax did not load:" << result.toString();
        failed_ = true;
        emit loadFinished(false, clock.elapsed());
        return false;
    }
    js_ = std::move(js);
    emit loadFinished(true, clock.elapsed());
    return true;
}

void MathJaxWorker::render(const QString& id, const QString& tex, bool display) {
    if (!load()) {
        emit rendered(id, QString());
        return;
    }
    QJSValue renderer = js_->globalObject().property("ZorvikMath").property("render");
    const QJSValue svg = renderer.call({QJSValue(tex), QJSValue(display)});
    if (svg.isError() || !svg.isString()) {
        qCWarning(lcMath) << "[Markdown] a formula could not be drawn";
        emit rendered(id, QString());
        return;
    }
    emit rendered(id, svg.toString());
}

} // namespace zorvik
