#include "QuestionZoom.h"

#include "QuestionView.h"
#include "WindowCommands.h"
#include "store/DataModule.h"
#include "ui/TextZoom.h"

namespace tessaro::question::ui {

QuestionZoom::QuestionZoom(QWidget& window, QuestionView& view, store::DataModule& module)
    : m_view(view) {
    m_zoom = new tessaro::ui::TextZoom(window, [this, &module](int percent) {
        m_view.setTextZoom(percent);
        guarded([&] { module.settings().setInteger(store::Setting::QuestionZoom, percent); });
    });
    m_zoom->watch(view);
    guarded([&] { m_zoom->setPercent(module.settings().integer(store::Setting::QuestionZoom)); });
}

int QuestionZoom::percent() const {
    return m_zoom->percent();
}

void QuestionZoom::apply() {
    m_view.setTextZoom(m_zoom->percent());
}

} // namespace tessaro::question::ui
