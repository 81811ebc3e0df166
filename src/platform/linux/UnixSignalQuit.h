#pragma once

#include <QObject>

class QSocketNotifier;

namespace zorvik {

// Turns SIGTERM and SIGINT into a normal quit of the event loop, so every object's clean-up
// runs (the displays get their gamma ramps back). The handler only writes a byte to a pipe;
// the quit happens on the GUI thread. One instance per process.
class UnixSignalQuit : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalQuit(QObject* parent = nullptr);
    ~UnixSignalQuit() override;

private:
    static void handle(int signal);
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zorvik
