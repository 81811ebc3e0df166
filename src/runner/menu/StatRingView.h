#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace zorvik {

// One circular gauge of the system monitor row: a track and a progress stroke growing clockwise
// from 12 o'clock, an icon above a short title, and the value, which fades in over the icon and
// title while the pointer is inside. Entering the ring reports "stat_ring_hovered".
class StatRingView : public QWidget {
    Q_OBJECT
public:
    using ColorProvider = std::function<QColor(double progress)>;
    using Tracker = std::function<void(const QString& name, const QMap<QString, QString>& props)>;

    static constexpr int kSize = 60;
    static constexpr double kLineWidth = 5;
    static constexpr int kHoverFadeMs = 180;

    StatRingView(const QString& title, const QString& symbolName, ColorProvider colorProvider = {},
                 QWidget* parent = nullptr);
    ~StatRingView() override;

    double progress() const { return progress_; }
    // Clamped to 0…1; refreshes the shown text, the tooltip and the stroke colour.
    void setProgress(double progress);
    // When set, shown instead of the percentage from the next progress on.
    std::optional<QString> valueText;

    const QString& title() const { return title_; }
    // What the ring shows when hovered: the value text or the percentage.
    const QString& text() const { return text_; }
    QColor progressColor() const { return colorProvider_(progress_); }
    bool isHovered() const { return hovered_; }
    // Fades the value in or out; setting the state it already has does nothing.
    void setHovered(bool hovered);
    void setTracker(Tracker tracker) { tracker_ = std::move(tracker); }

    // p × 100 rounded half away from zero, then "%".
    static QString percentText(double progress);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QString title_;
    const QString symbolName_;
    const ColorProvider colorProvider_;
    double progress_ = 0;
    QString text_;
    bool hovered_ = false;
    double hoverAmount_ = 0; // 0 = icon and title shown, 1 = value shown
    QVariantAnimation* fade_;
    Tracker tracker_;
};

} // namespace zorvik
