#pragma once

#include <libxml/tree.h>
#include <memory>
#include <string>
#include <string_view>

namespace tessaro::importing {

/// An XML document parsed without a network, without entity substitution and without a
/// document type: a document that declares one (the way entity bombs are built) is refused
/// before it is parsed. Nothing on failure, with the reason in Chinese.
struct XmlDocument {
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc{nullptr, xmlFreeDoc};
    std::string problem;
};
XmlDocument parseXml(std::string_view bytes, const char* what);

/// The concatenated text below a node (text and CDATA only; entity references are not expanded).
std::string nodeText(const xmlNode* node);
/// The first child element of that name, or nullptr.
xmlNode* child(const xmlNode* node, const char* name);
/// An attribute's value, empty when missing.
std::string attributeOf(const xmlNode* node, const char* name);
bool named(const xmlNode* node, const char* name);

} // namespace tessaro::importing
