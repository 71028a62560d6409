#include "RichContent.h"

#include "Decoding.h"
#include "export/ImageSize.h"
#include "richtext/DocumentBuilder.h"
#include "richtext/PlainText.h"

#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace tessaro::importing {

namespace {

using richtext::CharFormat;
using richtext::DocumentBuilder;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

std::optional<richtext::Color> cssColor(std::string_view style) {
    const auto at = lower(style).find("color:");
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view rest = style.substr(at + 6);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (rest.size() >= 7 && rest[0] == '#') {
        unsigned value = 0;
        for (int i = 1; i <= 6; ++i) {
            const char c = rest[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return richtext::Color{static_cast<std::uint8_t>(value >> 16),
                               static_cast<std::uint8_t>((value >> 8) & 0xFF),
                               static_cast<std::uint8_t>(value & 0xFF)};
    }
    if (rest.starts_with("red"))
        return richtext::Color{255, 0, 0};
    if (rest.starts_with("blue"))
        return richtext::Color{0, 0, 255};
    return std::nullopt;
}

class HtmlWalker {
public:
    HtmlWalker(const AttachedFiles& files, std::string& problem)
        : m_files(files), m_problem(problem) {}

    void walk(xmlNode* node, CharFormat format) {
        for (xmlNode* child = node; child; child = child->next) {
            if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                text(reinterpret_cast<const char*>(child->content), format);
                continue;
            }
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = lower(reinterpret_cast<const char*>(child->name));
            CharFormat inner = format;
            if (name == "script" || name == "style" || name == "head")
                continue;
            if (name == "br") {
                ensureParagraph();
                m_builder.lineBreak(format);
                continue;
            }
            if (name == "img") {
                image(attribute(child, "src"));
                continue;
            }
            if (name == "b" || name == "strong")
                inner.bold = true;
            else if (name == "i" || name == "em")
                inner.italic = true;
            else if (name == "u")
                inner.underline = true;
            else if (name == "s" || name == "strike" || name == "del")
                inner.strike = true;
            else if (name == "sup")
                inner.verticalAlign = richtext::VerticalAlign::Superscript;
            else if (name == "sub")
                inner.verticalAlign = richtext::VerticalAlign::Subscript;
            if (auto color = cssColor(attribute(child, "style")))
                inner.color = color;
            if (name == "font")
                if (auto color = cssColor("color:" + attribute(child, "color")))
                    inner.color = color;
            const bool block = name == "p" || name == "div" || name == "li" || name == "tr" ||
                               name == "h1" || name == "h2" || name == "h3" || name == "h4" ||
                               name == "pre" || name == "blockquote";
            if (block)
                endParagraph();
            walk(child->children, inner);
            if (block)
                endParagraph();
        }
    }

    richtext::Document build() { return m_builder.build(); }

private:
    void text(const char* raw, const CharFormat& format) {
        if (!raw)
            return;
        // HTML white space collapses to one blank; a paragraph does not begin with one.
        std::string collapsed;
        bool space = false;
        for (const char* p = raw; *p; ++p) {
            const char c = *p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                space = true;
                continue;
            }
            if (space && (m_open || !collapsed.empty()))
                collapsed += ' ';
            space = false;
            collapsed += c;
        }
        if (space && !collapsed.empty())
            collapsed += ' ';
        if (collapsed.empty())
            return;
        ensureParagraph();
        m_builder.text(collapsed, format);
    }

    void image(const std::string& src) {
        std::optional<std::vector<std::uint8_t>> bytes;
        std::string name = src;
        if (src.starts_with("data:")) {
            const auto comma = src.find(',');
            if (comma != std::string::npos &&
                src.substr(0, comma).find(";base64") != std::string::npos)
                bytes = decodeBase64(std::string_view(src).substr(comma + 1));
            name = "data:";
        } else {
            std::string file = src;
            if (const auto slash = file.rfind('/'); slash != std::string::npos)
                file = file.substr(slash + 1);
            file = percentDecoded(file);
            if (auto found = m_files.find(file); found != m_files.end())
                bytes = found->second;
            name = file;
        }
        if (!bytes) {
            if (m_problem.empty())
                m_problem = "找不到图片“" + name + "”";
            return;
        }
        auto picture = pictureOf(*bytes);
        if (!picture) {
            if (m_problem.empty())
                m_problem = "图片“" + name + "”不是 PNG 或 JPEG 图片";
            return;
        }
        ensureParagraph();
        m_builder.picture(std::move(*picture));
    }

    static std::string percentDecoded(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size()) {
                const std::string hex = text.substr(i + 1, 2);
                char* end = nullptr;
                const long value = std::strtol(hex.c_str(), &end, 16);
                if (end == hex.c_str() + 2) {
                    out += static_cast<char>(value);
                    i += 2;
                    continue;
                }
            }
            out += text[i];
        }
        return out;
    }

    /// A paragraph is started only when something goes into it, so blocks leave no empty ones.
    void ensureParagraph() {
        if (!m_open)
            m_builder.paragraph();
        m_open = true;
    }

    void endParagraph() { m_open = false; }

    const AttachedFiles& m_files;
    std::string& m_problem;
    DocumentBuilder m_builder;
    bool m_open = false;
};

/// Drops trailing empty paragraphs the walker leaves when a block ends the text.
void dropEmptyTail(richtext::Document& document) {
    while (!document.blocks.empty()) {
        auto* paragraph = std::get_if<richtext::Paragraph>(&document.blocks.back());
        if (!paragraph || !paragraph->runs.empty())
            break;
        document.blocks.pop_back();
    }
}

} // namespace

richtext::Document plainDocument(std::string_view text) {
    DocumentBuilder builder;
    const std::string trimmed = trim(text);
    if (trimmed.empty())
        return {};
    std::string_view rest = trimmed;
    for (;;) {
        const auto end = rest.find('\n');
        builder.paragraph().text(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return builder.build();
}

std::optional<richtext::Picture> pictureOf(const std::vector<std::uint8_t>& bytes) {
    const auto size = exporting::imagePixelSize(bytes);
    if (!size || size->width <= 0 || size->height <= 0)
        return std::nullopt;
    richtext::Picture picture;
    picture.format = bytes.size() > 2 && bytes[0] == 0x89 ? richtext::Picture::Format::Png
                                                          : richtext::Picture::Format::Jpeg;
    picture.data = bytes;
    picture.sourceWidth = size->width;
    picture.sourceHeight = size->height;
    // 15 twips per pixel at 96 dpi.
    picture.widthTwips = size->width * 15;
    picture.heightTwips = size->height * 15;
    return picture;
}

HtmlResult htmlDocument(std::string_view html, const AttachedFiles& files) {
    HtmlResult result;
    if (trim(html).empty())
        return result;
    const std::string wrapped = "<html><body>" + std::string(html) + "</body></html>";
    htmlDocPtr doc = htmlReadMemory(
        wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED);
    if (!doc) {
        result.document = plainDocument(html);
        return result;
    }
    HtmlWalker walker(files, result.problem);
    walker.walk(xmlDocGetRootElement(doc), {});
    xmlFreeDoc(doc);
    result.document = walker.build();
    dropEmptyTail(result.document);
    return result;
}

richtext::Document markdownDocument(std::string_view text) {
    DocumentBuilder builder;
    const std::string trimmed = trim(text);
    std::string_view rest = trimmed;
    while (!rest.empty() || !trimmed.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        builder.paragraph();
        CharFormat format;
        std::string run;
        auto flush = [&] {
            if (!run.empty())
                builder.text(run, format);
            run.clear();
        };
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line.substr(i, 2) == "**") {
                flush();
                format.bold = !format.bold;
                ++i;
            } else if (line[i] == '*' || line[i] == '_') {
                flush();
                format.italic = !format.italic;
            } else if (line[i] == '\\' && i + 1 < line.size()) {
                run += line[++i];
            } else {
                run += line[i];
            }
        }
        flush();
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return trimmed.empty() ? richtext::Document{} : builder.build();
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return std::nullopt;
        if (padding)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::string encodeBase64(const std::vector<std::uint8_t>& bytes) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned b0 = bytes[i];
        const unsigned b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const unsigned b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const unsigned triple = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

std::string plainOf(const richtext::Document& document) {
    const std::string text = richtext::plainText(document);
    std::string out;
    std::string_view rest = text;
    for (;;) {
        const auto end = rest.find('\n');
        const std::string line = trim(rest.substr(0, end));
        if (!line.empty())
            out += (out.empty() ? "" : "\n") + line;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return out;
}

} // namespace tessaro::importing
