#pragma once

#include "forecast/KindForecast.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;
class QToolButton;

namespace tessaro::forecast::ui {

/// One paper kind's page of the forecast window: the expected score, its interval, the chance
/// of the pass mark, and the kind's weakest chapters, each able to start its practice.
class ForecastPage : public QWidget {
    Q_OBJECT
public:
    explicit ForecastPage(int kind, QWidget* parent = nullptr);

    void display(const KindForecast& forecast);
    const KindForecast& forecast() const { return m_forecast; }
    QTableWidget* chapterGrid() const { return m_grid; }
    /// Called with the chapter of the row the learner opens (Enter, double-click, the button).
    std::function<void(const WeakChapter&)> openChapter;
    /// The rows listed at most.
    static constexpr int kRowsShown = 15;

private:
    void openCurrent();

    KindForecast m_forecast;
    QLabel *m_score = nullptr, *m_interval = nullptr, *m_pass = nullptr, *m_basis = nullptr;
    QTableWidget* m_grid = nullptr;
    QToolButton* m_practise = nullptr;
};

} // namespace tessaro::forecast::ui
