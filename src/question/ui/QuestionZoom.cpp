#include "QuestionZoom.h"

#include "QuestionView.h"
#include "WindowCommands.h"
#include "store/PlanSettingsStore.h"
#include "ui/TextZoom.h"

#include <cstdlib>
#include <string>

namespace tessaro::question::ui {

namespace {
/// The question text's zoom in the bank's settings, in per cent.
constexpr const char* kZoomSetting = "QuestionZoom";
} // namespace

QuestionZoom::QuestionZoom(QWidget& window, QuestionView& view, store::DataModule& module)
    : m_view(view) {
    m_zoom = new tessaro::ui::TextZoom(window, [this, &module](int percent) {
        m_view.setTextZoom(percent);
        guarded([&] {
            store::PlanSettingsStore(module).setSetting(kZoomSetting, std::to_string(percent));
        });
    });
    m_zoom->watch(view);
    guarded([&] {
        if (const auto stored = store::PlanSettingsStore(module).setting(kZoomSetting))
            m_zoom->setPercent(std::atoi(stored->c_str()));
    });
}

int QuestionZoom::percent() const {
    return m_zoom->percent();
}

void QuestionZoom::apply() {
    m_view.setTextZoom(m_zoom->percent());
}

} // namespace tessaro::question::ui
