#include "runner/relays/TranslationRelay.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/TranslateDoneFrame.h"
#include "channel/TranslateErrorFrame.h"
#include "channel/TranslateKeys.h"
#include "channel/TranslateRequest.h"
#include "channel/TranslateShow.h"
#include "channel/TranslateTokenFrame.h"
#include "ground/logging/LogCategories.h"

#include <QVariantMap>

namespace zorvik {

void TranslationRelay::send(MethodChannel* channel, const char* method, const QVariant& arguments) {
    if (channel)
        channel->invokeMethod(QString::fromLatin1(method), arguments);
}

void TranslationRelay::requestTranslation(const TranslateRequest& request) {
    if (!notesChannel || !notesChannel->hasPeer()) {
        // Without the main engine no reply would ever come: the panel must not wait for one.
        qCWarning(lcTranslate).noquote() << "[Translate] sin canal de notas: la solicitud"
                                         << request.gen << "se responde con error";
        forwardError(QString::fromLatin1(TranslateErrorFrame::kFailedMessage), request.gen);
        return;
    }
    send(notesChannel, MenuMethods::kHeadlessTranslate, request.toMap());
}

void TranslationRelay::cancel() {
    send(notesChannel, MenuMethods::kHeadlessTranslateCancel);
}

void TranslationRelay::acceptToEditor(const QString& text) {
    send(notesChannel, MenuMethods::kHeadlessAcceptToEditor,
         QVariantMap{{TranslateKeys::kText, text}});
}

void TranslationRelay::showEditorText(const QString& text, TranslateMode mode) {
    send(panelChannel, MenuMethods::kTranslateShow,
         TranslateShow{text, mode, TranslateSource::Editor}.toMap());
}

void TranslationRelay::forwardToken(const QString& token, qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateToken, TranslateTokenFrame{token, gen}.toMap());
}

void TranslationRelay::forwardDone(qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateDone, TranslateDoneFrame{gen}.toMap());
}

void TranslationRelay::forwardError(const QString& message, qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateError, TranslateErrorFrame{message, gen}.toMap());
}

void TranslationRelay::dismissPanel() {
    send(panelChannel, MenuMethods::kTranslateDismiss);
}

} // namespace zorvik
