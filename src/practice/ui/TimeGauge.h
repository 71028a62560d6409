#pragma once

#include <QProgressBar>

namespace tessaro::practice::ui {

/// epIndiGauge1: a vertical bar of 100 steps filling from the bottom, in the alert colour above
/// step 65. Screen readers read it as the progress bar "答题时间" with its value in percent.
class TimeGauge : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int kAlertStep = 65;
    explicit TimeGauge(QWidget* parent = nullptr);
    void setValue(int value);
    int value() const { return m_value; }
    /// Sized by its layout, as a plain widget is, not by a progress bar's text.
    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_value = 0;
};

} // namespace tessaro::practice::ui
