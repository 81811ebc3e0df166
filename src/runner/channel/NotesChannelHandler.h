#pragma once

#include "channel/MethodCall.h"
#include "channel/MethodChannel.h"

#include <functional>

namespace zorvik {

class TranslationRelay;
class UrlOpener;

// The host's own methods on the main engine's channel, asked after the smaller handlers of the
// chain: quitting, the headless translation relays and opening web links.
class NotesChannelHandler {
public:
    static constexpr const char* kOpenUrlMessage = "openUrl requiere una URL válida";

    // quit asks the application to terminate; it runs after "quit" has been answered.
    NotesChannelHandler(TranslationRelay& relay, UrlOpener* urlOpener, std::function<void()> quit);

    bool handle(const MethodCall& call, const MethodChannel::Reply& answer) const;

private:
    void openUrl(const QVariant& argument, const MethodChannel::Reply& answer) const;

    TranslationRelay& relay_;
    UrlOpener* urlOpener_;
    std::function<void()> quit_;
};

} // namespace zorvik
