#pragma once

#include <QString>

#include <functional>

namespace zorvik {

// The update dialog: tells the user which version is waiting, or what the check found.
class UpdatePrompt {
public:
    virtual ~UpdatePrompt() = default;

    // closed runs once when the user has dismissed the dialog.
    virtual void showAvailable(const QString& version, const QString& current, const QString& notes,
                               std::function<void()> closed) = 0;
    virtual void showMessage(const QString& text) = 0;
};

} // namespace zorvik
