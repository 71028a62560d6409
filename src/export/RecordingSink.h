#pragma once

#include "DocumentSink.h"

#include <string>
#include <vector>

namespace tessaro::exporting {

/// A sink that writes down what it receives, for checking the order of a document: "text:…"
/// (adjacent typed texts joined), "paragraph", "paste:…" (the plain text of the rich text) and
/// "page break".
class RecordingSink : public DocumentSink {
public:
    void typeText(std::string_view text) override;
    void typeParagraph() override;
    void pasteRichText(const richtext::Document& document) override;
    void insertPageBreak() override;

    const std::vector<std::string>& steps() const { return m_steps; }

private:
    std::vector<std::string> m_steps;
    bool m_typing = false;
};

} // namespace tessaro::exporting
