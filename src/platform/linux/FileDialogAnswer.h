#pragma once

#include <QObject>

#include <functional>

namespace zorvik {

// Hears the answer of a QML file dialog, whose signals are known only by name, and hands it on
// once. Lives as the dialog's child.
class FileDialogAnswer : public QObject {
    Q_OBJECT
public:
    // Called with true for accepted, false for rejected or a dialog gone unanswered.
    using Handler = std::function<void(bool accepted)>;

    FileDialogAnswer(QObject* dialog, Handler handler);
    ~FileDialogAnswer() override;

private slots:
    void onAccepted() { answer(true); }
    void onRejected() { answer(false); }

private:
    void answer(bool accepted);

    Handler handler_;
};

} // namespace zorvik
