#include "runner/channel/NotesChannelHandler.h"

#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/TranslateDoneFrame.h"
#include "channel/TranslateErrorFrame.h"
#include "channel/TranslateShow.h"
#include "channel/TranslateTokenFrame.h"
#include "ground/logging/LogCategories.h"
#include "platform/UrlOpener.h"
#include "runner/relays/TranslationRelay.h"

#include <QUrl>

namespace zorvik {

namespace M = MenuMethods;

NotesChannelHandler::NotesChannelHandler(TranslationRelay& relay, UrlOpener* urlOpener,
                                         std::function<void()> quit)
    : relay_(relay), urlOpener_(urlOpener), quit_(std::move(quit)) {}

bool NotesChannelHandler::handle(const MethodCall& call, const MethodChannel::Reply& answer) const {
    const QString& method = call.method;
    if (method == M::kQuit) {
        answer(MethodResult::success());
        if (quit_)
            quit_();
    } else if (method == M::kHeadlessTranslateToken) {
        // Every frame reaches the panel stamped, with 0 for one that came without a gen.
        const TranslateTokenFrame frame = TranslateTokenFrame::fromMap(call.arguments);
        relay_.forwardToken(frame.token, frame.gen.value_or(0));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessTranslateDone) {
        relay_.forwardDone(TranslateDoneFrame::fromMap(call.arguments).gen.value_or(0));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessTranslateError) {
        const TranslateErrorFrame frame = TranslateErrorFrame::fromMap(call.arguments);
        relay_.forwardError(frame.message, frame.gen.value_or(0));
        answer(MethodResult::success());
    } else if (method == M::kHeadlessShowEditorText) {
        // The editor's own text: the source is always the editor.
        const TranslateShow show = TranslateShow::fromMap(call.arguments);
        relay_.showEditorText(show.text, show.mode);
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
        answer(MethodResult::error(ChannelErrorCode::BadArgs, QString::fromUtf8(kOpenUrlMessage)));
        return;
    }
    if (!urlOpener_ || !urlOpener_->openUrl(url))
        qCWarning(lcWorkspace).noquote() << "[Workspace] no se pudo abrir la URL";
    answer(MethodResult::success());
}

} // namespace zorvik
