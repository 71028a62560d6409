#include "RichPane.h"

#include "richtext/Contrast.h"
#include "richtext/RtfReader.h"
#include "richtext/qt/TextDocumentBridge.h"
#include "ui/Look.h"

#include <QTextEdit>

namespace tessaro::question::ui {

void showRichText(QTextEdit& pane, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        pane.clear();
        return;
    }
    const richtext::ReadResult result = richtext::readRtf(std::span(bytes.data(), bytes.size()));
    if (tessaro::ui::look::scheme() == tessaro::ui::Scheme::Light) {
        richtext::fillTextDocument(*pane.document(), result.document);
        return;
    }
    // Colours chosen for a white page: in the dark look each is moved until it reads.
    const tessaro::ui::Tones& tones = tessaro::ui::look::current();
    richtext::fillTextDocument(*pane.document(),
                               richtext::readableOnPage(result.document, tones.base, tones.text));
}

} // namespace tessaro::question::ui
