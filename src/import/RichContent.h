#pragma once

#include "richtext/Document.h"
#include "richtext/Picture.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::importing {

/// Plain text as a document: one paragraph per line; an empty text gives an empty document.
richtext::Document plainDocument(std::string_view text);

/// A picture from file bytes: PNG or JPEG with a readable size. Nothing for anything else.
std::optional<richtext::Picture> pictureOf(const std::vector<std::uint8_t>& bytes);

/// Files a text refers to by name (Moodle's "@@PLUGINFILE@@/name"), decoded.
using AttachedFiles = std::map<std::string, std::vector<std::uint8_t>>;

/// HTML as far as the bank's rich text carries it: paragraphs and line breaks, bold, italic,
/// underline, strike-through, superscript and subscript, coloured text, and pictures (PNG or
/// JPEG, inline as data: URLs or from the attached files). Everything else gives its text.
struct HtmlResult {
    richtext::Document document;
    std::string problem; ///< in Chinese; a picture that is not one, or a missing file
};
HtmlResult htmlDocument(std::string_view html, const AttachedFiles& files = {});

/// Markdown as far as the rich text carries it: paragraphs, **bold**, *italic* and _italic_.
richtext::Document markdownDocument(std::string_view text);

/// Decodes base64, white space ignored; nothing for anything else.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);
std::string encodeBase64(const std::vector<std::uint8_t>& bytes);

/// The plain text of a document with its lines trimmed and joined by "\n".
std::string plainOf(const richtext::Document& document);

} // namespace tessaro::importing
