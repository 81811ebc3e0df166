#include "runner/relays/TranslationRelay.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcTranslate, "zorvik.translate")

} // namespace

void TranslationRelay::send(MethodChannel* channel, const char* method, const QVariant& arguments) {
    if (channel)
        channel->invokeMethod(QString::fromLatin1(method), arguments);
}

void TranslationRelay::requestTranslation(const QString& text, const QString& direction,
                                          const QString& mode, const QString& tone, qint64 gen) {
    if (!notesChannel || !notesChannel->hasPeer()) {
        // Without the main engine no reply would ever come: the panel must not wait for one.
        qCWarning(lcTranslate).noquote()
            << "[Translate] sin canal de notas: la solicitud" << gen << "se responde con error";
        forwardError(QString::fromLatin1(kFailedMessage), gen);
        return;
    }
    send(notesChannel, MenuMethods::kHeadlessTranslate,
         QVariantMap{{"text", text},
                     {"direction", direction},
                     {"mode", mode},
                     {"tone", tone},
                     {"gen", gen}});
}

void TranslationRelay::cancel() {
    send(notesChannel, MenuMethods::kHeadlessTranslateCancel);
}

void TranslationRelay::acceptToEditor(const QString& text) {
    send(notesChannel, MenuMethods::kHeadlessAcceptToEditor, QVariantMap{{"text", text}});
}

void TranslationRelay::showEditorText(const QString& text, const QString& mode) {
    send(panelChannel, MenuMethods::kTranslateShow,
         QVariantMap{{"text", text}, {"mode", mode}, {"source", QStringLiteral("editor")}});
}

void TranslationRelay::forwardToken(const QString& token, qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateToken, QVariantMap{{"token", token}, {"gen", gen}});
}

void TranslationRelay::forwardDone(qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateDone, QVariantMap{{"gen", gen}});
}

void TranslationRelay::forwardError(const QString& message, qint64 gen) {
    send(panelChannel, MenuMethods::kTranslateError,
         QVariantMap{{"message", message}, {"gen", gen}});
}

void TranslationRelay::dismissPanel() {
    send(panelChannel, MenuMethods::kTranslateDismiss);
}

} // namespace zorvik
