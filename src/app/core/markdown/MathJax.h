#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QJSEngine;

namespace zorvik {

// Runs MathJax in a JavaScript engine of its own thread. The bundle is loaded on the first
// formula, so the GUI thread never waits for it.
class MathJaxWorker : public QObject {
    Q_OBJECT
public:
    explicit MathJaxWorker(QString bundlePath);
    ~MathJaxWorker() override;

public slots:
    void render(const QString& id, const QString& tex, bool display);

signals:
    // svg is empty when the formula could not be drawn.
    void rendered(const QString& id, const QString& svg);
    void loadFinished(bool ok, qint64 milliseconds);

private:
    bool load();

    QString bundlePath_;
    std::unique_ptr<QJSEngine> js_;
    bool failed_ = false;
};

} // namespace zorvik
