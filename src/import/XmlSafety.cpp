#include "XmlSafety.h"

#include <cstdint>
#include <cstring>
#include <libxml/parser.h>

namespace tessaro::importing {

namespace {

bool declaresDocumentType(std::string_view bytes) {
    // Case matters in XML: "<!DOCTYPE" and "<!ENTITY" are the only spellings.
    return bytes.find("<!DOCTYPE") != std::string_view::npos ||
           bytes.find("<!ENTITY") != std::string_view::npos;
}

} // namespace

XmlDocument parseXml(std::string_view bytes, const char* what) {
    XmlDocument result;
    if (declaresDocumentType(bytes)) {
        result.problem = std::string(what) + "含有文档类型定义（DOCTYPE），出于安全不予读取";
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        result.problem = std::string(what) + "太大";
        return result;
    }
    xmlDoc* doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        result.problem = std::string(what) + "不是完整的 XML";
        return result;
    }
    if (doc->intSubset || doc->extSubset) {
        xmlFreeDoc(doc);
        result.problem = std::string(what) + "含有文档类型定义（DOCTYPE），出于安全不予读取";
        return result;
    }
    result.doc.reset(doc);
    return result;
}

std::string nodeText(const xmlNode* node) {
    std::string out;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char*>(c->content);
        else if (c->type == XML_ELEMENT_NODE)
            out += nodeText(c);
    }
    return out;
}

bool named(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

xmlNode* child(const xmlNode* node, const char* name) {
    for (xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (named(c, name))
            return c;
    return nullptr;
}

std::string attributeOf(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

} // namespace tessaro::importing
