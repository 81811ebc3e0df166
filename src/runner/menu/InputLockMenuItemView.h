#pragma once

#include "runner/tools/InputLockTarget.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace zorvik {

class InputLockController;
class ToggleSwitch;

// The status-menu row with a switch for one input-lock target: its title, and below it the
// unlock combination, or while locked how to unlock.
class InputLockMenuItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 44;

    InputLockMenuItemView(InputLockTarget target, const QString& title,
                          const InputLockController& controller, QWidget* parent = nullptr);

    // Refreshes the switch and the subtitle from the controller.
    void applyState();
    QString subtitle(bool locked) const;

    InputLockTarget target() const { return target_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    ToggleSwitch* toggle() const { return toggle_; }

    // Called with the row's target whenever the user flips the switch.
    std::function<void(InputLockTarget)> onToggle;

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutChildren();
    void updateSubtitleColor();

    const InputLockTarget target_;
    const InputLockController& controller_;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    ToggleSwitch* toggle_;
};

} // namespace zorvik
