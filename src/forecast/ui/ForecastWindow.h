#pragma once

#include "forecast/KindForecast.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QTabWidget;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::practice::ui {
class PracticeWindow;
}

namespace tessaro::forecast::ui {

class ForecastPage;

/// TFrmForecast ("考试预测"): a page per paper kind with the forecast of its score and its
/// weakest chapters; a chapter's row opens its practice, after which the forecasts are
/// worked out again.
class ForecastWindow : public QDialog {
    Q_OBJECT
public:
    ForecastWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                   QWidget* parent = nullptr);

    QTabWidget* pages() const { return m_pages; }
    ForecastPage* page(int kind) const { return m_kindPages.at(kind - 1); }
    /// Tests see each practice window after it was loaded, before it is shown.
    static void setPracticeHook(std::function<void(practice::ui::PracticeWindow&)> hook);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void applyLayout();
    /// Works the five forecasts out again; returns the kind the home menu shows.
    std::optional<int> refresh();
    void openChapter(const WeakChapter& chapter);

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    bool m_laidOut = false;
    QTabWidget* m_pages = nullptr;
    std::array<ForecastPage*, 5> m_kindPages{};
};

} // namespace tessaro::forecast::ui
