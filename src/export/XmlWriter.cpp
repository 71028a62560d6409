#include "XmlWriter.h"

#include <libxml/xmlwriter.h>
#include <stdexcept>

namespace tessaro::exporting {

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

/// Length of the UTF-8 sequence starting at text[i] and its code point; 0 when it is broken.
std::size_t decode(std::string_view text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80       ? 1
                         : lead >> 5 == 6  ? 2
                         : lead >> 4 == 14 ? 3
                         : lead >> 3 == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool allowed(char32_t code) {
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return code != 0xFFFE && code != 0xFFFF;
}

} // namespace

std::string XmlWriter::clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = decode(text, i, code);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (allowed(code))
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

XmlWriter::XmlWriter() {
    m_buffer = xmlBufferCreate();
    m_writer = m_buffer ? xmlNewTextWriterMemory(m_buffer, 0) : nullptr;
    if (!m_writer)
        throw std::runtime_error("cannot create an XML writer");
    check(xmlTextWriterStartDocument(m_writer, "1.0", "UTF-8", "yes"));
}

XmlWriter::~XmlWriter() {
    if (m_writer)
        xmlFreeTextWriter(m_writer);
    if (m_buffer)
        xmlBufferFree(m_buffer);
}

void XmlWriter::check(int result) {
    if (result < 0)
        m_failed = true;
}

void XmlWriter::start(const char* element) {
    check(xmlTextWriterStartElement(m_writer, xml(element)));
}

void XmlWriter::attribute(const char* name, std::string_view value) {
    const std::string text = clean(value);
    check(xmlTextWriterWriteAttribute(m_writer, xml(name), xml(text.c_str())));
}

void XmlWriter::attribute(const char* name, std::int64_t value) {
    attribute(name, std::to_string(value));
}

void XmlWriter::text(std::string_view value) {
    const std::string text = clean(value);
    check(xmlTextWriterWriteString(m_writer, xml(text.c_str())));
}

void XmlWriter::end() {
    check(xmlTextWriterEndElement(m_writer));
}

void XmlWriter::empty(const char* element, const char* name, std::string_view value) {
    start(element);
    if (name)
        attribute(name, value);
    end();
}

std::string XmlWriter::finish() {
    check(xmlTextWriterEndDocument(m_writer));
    check(xmlTextWriterFlush(m_writer));
    if (m_failed)
        throw std::runtime_error("the XML writer failed");
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)),
                       static_cast<std::size_t>(xmlBufferLength(m_buffer)));
}

} // namespace tessaro::exporting
