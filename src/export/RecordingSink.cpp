#include "RecordingSink.h"

#include "richtext/PlainText.h"

namespace tessaro::exporting {

void RecordingSink::typeText(std::string_view text) {
    if (m_typing)
        m_steps.back().append(text);
    else
        m_steps.push_back("text:" + std::string(text));
    m_typing = true;
}

void RecordingSink::typeParagraph() {
    m_steps.emplace_back("paragraph");
    m_typing = false;
}

void RecordingSink::pasteRichText(const richtext::Document& document) {
    m_steps.push_back("paste:" + richtext::plainText(document));
    m_typing = false;
}

void RecordingSink::insertPageBreak() {
    m_steps.emplace_back("page break");
    m_typing = false;
}

} // namespace tessaro::exporting
