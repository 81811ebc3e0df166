#pragma once

#include "runner/update/UpdatePrompt.h"

#include <QPointer>

class QMessageBox;

namespace zorvik {

// The update dialog as a plain message box, one at a time, never modal to the rest of the app.
class UpdateDialog : public UpdatePrompt {
public:
    ~UpdateDialog() override;

    void showAvailable(const QString& version, const QString& current, const QString& notes,
                       std::function<void()> closed) override;
    void showMessage(const QString& text) override;

private:
    void present(const QString& text, const QString& details, std::function<void()> closed);

    QPointer<QMessageBox> box_;
};

} // namespace zorvik
