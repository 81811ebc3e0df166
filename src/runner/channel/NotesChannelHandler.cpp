#include "runner/channel/NotesChannelHandler.h"

#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "platform/UrlOpener.h"
#include "runner/relays/TranslationRelay.h"

#include <QLoggingCategory>
#include <QUrl>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcWorkspace, "zorvik.workspace")

} // namespace

namespace M = MenuMethods;

NotesChannelHandler::NotesChannelHandler(TranslationRelay& relay, UrlOpener* urlOpener,
                                         std::function<void()> quit)
    : relay_(relay), urlOpener_(urlOpener), quit_(std::move(quit)) {}

bool NotesChannelHandler::handle(const MethodCall& call, const MethodChannel::Reply& answer) const {
    const QString& method = call.method;
    const ChannelArguments args(call.arguments);
    if (method == M::kQuit) {
        answer(MethodResult::success());
        if (quit_)
            quit_();
    } else if (method == M::kHeadlessTranslateToken) {
        relay_.forwardToken(args.string("token"), args.integer("gen"));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessTranslateDone) {
        relay_.forwardDone(args.integer("gen"));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessTranslateError) {
        relay_.forwardError(args.string("message", TranslationRelay::kFailedMessage),
                            args.integer("gen"));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessShowEditorText) {
        relay_.showEditorText(args.string("text"),
                              args.string("mode", QStringLiteral("translate")));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessDismissPanel) {
        relay_.dismissPanel();
        answer(MethodResult::success());
    } else if (method == M::kOpenUrl) {
        openUrl(call.arguments, answer);
    } else {
        return false;
    }
    return true;
}

void NotesChannelHandler::openUrl(const QVariant& argument,
                                  const MethodChannel::Reply& answer) const {
    // Only web and mail links: the text may come from the clipboard, and a file or script URL
    // must never reach a desktop handler.
    const QUrl url(ChannelArguments::stringValue(argument).value_or(QString()), QUrl::StrictMode);
    if (!UrlOpener::isOpenable(url)) {
        answer(MethodResult::error(kBadArgsCode, QString::fromUtf8(kOpenUrlMessage)));
        return;
    }
    if (!urlOpener_ || !urlOpener_->openUrl(url))
        qCWarning(lcWorkspace).noquote() << "[Workspace] no se pudo abrir la URL";
    answer(MethodResult::success());
}

} // namespace zorvik
