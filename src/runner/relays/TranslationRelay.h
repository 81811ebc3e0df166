#pragma once

#include "channel/TranslateMode.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace zorvik {

class MethodChannel;
struct TranslateRequest;

// Copies the translate panel's requests to the main engine, which runs the model, and the main
// engine's replies back to the panel. It keeps no request state: the generation number is copied,
// never read. A send whose channel is gone is dropped.
class TranslationRelay {
public:
    // Panel to main engine.
    void requestTranslation(const TranslateRequest& request);
    void cancel();
    void acceptToEditor(const QString& text);

    // Main engine to panel.
    void showEditorText(const QString& text, TranslateMode mode);
    void forwardToken(const QString& token, qint64 gen);
    void forwardDone(qint64 gen);
    void forwardError(const QString& message, qint64 gen);
    void dismissPanel();

    QPointer<MethodChannel> notesChannel; // the main engine's channel, set by the main window
    QPointer<MethodChannel> panelChannel; // the translate engine's channel, set by its panel

private:
    static void send(MethodChannel* channel, const char* method, const QVariant& arguments = {});
};

} // namespace zorvik
