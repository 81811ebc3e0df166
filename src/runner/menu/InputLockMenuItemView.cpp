/*
 * Builds one input-lock row and keeps it in step with InputLockController. applyState reads the
 * active lock and checks the switch only for this row's target. It disables the switch while
 * another target holds the lock and rewrites the subtitle from the controller's shortcut text. A
 * click goes out through onToggle with the target, and the switch's own position is never read.
 * The switch shows the real state only after the next applyState.
 */
#include "runner/menu/InputLockMenuItemView.h"

#include "runner/menu/ToggleSwitch.h"
#include "runner/tools/InputLockController.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace zorvik {

InputLockMenuItemView::InputLockMenuItemView(InputLockTarget target, const QString& title,
                                             const InputLockController& controller, QWidget* parent)
    : QWidget(parent), target_(target), controller_(controller),
      titleLabel_(new QLabel(title, this)), subtitleLabel_(new QLabel(this)),
      toggle_(new ToggleSwitch(this)) {
    QFont titleFont = titleLabel_->font();
    titleFont.setPixelSize(13);
    titleLabel_->setFont(titleFont);
    QFont subtitleFont = subtitleLabel_->font();
    subtitleFont.setPixelSize(10);
    subtitleLabel_->setFont(subtitleFont);
    updateSubtitleColor();
    toggle_->setAccessibleName(title);
    // The switch's own position is not read: the controller decides.
    connect(toggle_, &ToggleSwitch::clicked, this, [this] {
        // With no onToggle set, a click does nothing.
        if (onToggle)
            onToggle(target_);
    });
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyState();
}

QString InputLockMenuItemView::subtitle(bool locked) const {
    // Unlocked, the subtitle is the combination alone; if it is empty, layoutChildren centres the
    // title on its own.
    const QString combo = controller_.shortcutDisplay(target_);
    if (!locked)
        return combo;
    // With combination C: "Locked — press C or turn off here".
    return QStringLiteral("Locked — press ") + combo + QStringLiteral(" or turn off here");
}

void InputLockMenuItemView::applyState() {
    const std::optional<InputLockTarget> lock = controller_.activeLock();
    // An empty optional compares unequal to every target, so with no lock active this row is not
    // locked.
    const bool locked = lock == target_;
    // Blocks the switch's signals while it is set from the controller, so the update is not taken
    // for a user flip.
    const QSignalBlocker block(toggle_);
    toggle_->setChecked(locked);
    // Enabled when nothing is locked or when this row holds the lock; another target's lock greys
    // the switch out.
    toggle_->setEnabled(!lock || locked);
    subtitleLabel_->setText(subtitle(locked));
    // The subtitle can switch between empty and non-empty, which changes the title's position.
    layoutChildren();
}

void InputLockMenuItemView::updateSubtitleColor() {
    // The secondary text colour follows the row's palette, which the menu sets after creation.
    QPalette secondary = subtitleLabel_->palette();
    QColor text = palette().color(QPalette::WindowText);
    // The secondary text colour is the row's text colour at 55% opacity.
    text.setAlphaF(0.55);
    secondary.setColor(QPalette::WindowText, text);
    subtitleLabel_->setPalette(secondary);
}

void InputLockMenuItemView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change on the row would otherwise leave the subtitle with the old colour.
    if (event->type() == QEvent::PaletteChange)
        updateSubtitleColor();
}

void InputLockMenuItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void InputLockMenuItemView::layoutChildren() {
    const int w = width();
    const int h = height();
    const QSize switchSize = toggle_->sizeHint();
    toggle_->setGeometry(w - 16 - switchSize.width(), (h - switchSize.height()) / 2,
                         switchSize.width(), switchSize.height());
    // The text runs from x 16 to 8 points short of the switch.
    const int textWidth = toggle_->x() - 24;
    if (subtitleLabel_->text().isEmpty()) {
        // Without a subtitle the title is centred vertically: at 44 high its top is at 14.
        titleLabel_->setGeometry(16, (h - 16) / 2, textWidth, 16);
        // The empty subtitle is collapsed to nothing.
        subtitleLabel_->setGeometry(0, 0, 0, 0);
    } else {
        // With a subtitle at 44 high, the title spans 6…22 and the subtitle 24…36.
        titleLabel_->setGeometry(16, h / 2 - 16, textWidth, 16);
        subtitleLabel_->setGeometry(16, h / 2 + 2, textWidth, 12);
    }
}

} // namespace zorvik
