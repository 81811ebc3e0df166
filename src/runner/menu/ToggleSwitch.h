#pragma once

#include <QAbstractButton>

namespace zorvik {

// A small on/off switch: a rounded track with a knob, green when on.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zorvik
