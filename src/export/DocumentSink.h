#pragma once

#include "richtext/Document.h"

#include <string_view>

namespace tessaro::exporting {

/// Receives a paper's document as a writer at an insertion point would: typed text and pasted
/// rich text land one after the other in the current paragraph, a paragraph end starts the next
/// one, and a page break moves what follows to a new page.
class DocumentSink {
public:
    virtual ~DocumentSink() = default;

    virtual void typeText(std::string_view text) = 0;
    virtual void typeParagraph() = 0;
    /// Pasted rich text: its first paragraph continues the current one, its last paragraph stays
    /// open for what follows.
    virtual void pasteRichText(const richtext::Document& document) = 0;
    virtual void insertPageBreak() = 0;
};

} // namespace tessaro::exporting
