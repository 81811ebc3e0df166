#pragma once

#include <QColor>
#include <QWidget>

namespace zorvik {

// A small ring gauge: a track circle and an arc that starts at 12 o'clock and grows clockwise,
// with the percentage in the middle.
class UsageMiniRingView : public QWidget {
public:
    explicit UsageMiniRingView(QWidget* parent = nullptr);

    // Clamps to 0…1 and shows the rounded percentage; callers that want "—" set the label after.
    void setProgress(double progress);
    double progress() const { return progress_; }
    void setLabel(const QString& label);
    QString label() const { return label_; }

    // Green below 0.6, yellow below 0.8, red from 0.8.
    static QColor gaugeColor(double progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    QString label_ = QStringLiteral("—");
};

} // namespace zorvik
