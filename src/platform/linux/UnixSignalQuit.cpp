#include "platform/linux/UnixSignalQuit.h"

#include "ground/logging/LogCategories.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace zorvik {
namespace {

int signalPipe[2] = {-1, -1};

} // namespace

UnixSignalQuit::UnixSignalQuit(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalQuit::readSignal);
    struct sigaction action {};
    action.sa_handler = &UnixSignalQuit::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

UnixSignalQuit::~UnixSignalQuit() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void UnixSignalQuit::handle(int signal) {
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void UnixSignalQuit::readSignal() {
    char byte = 0;
    if (::read(signalPipe[1], &byte, 1) == 1)
        qCInfo(lcApp) << "[App] señal" << int(byte) << "— cerrando";
    QCoreApplication::quit();
}

} // namespace zorvik
