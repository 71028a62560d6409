// Where typed and pasted text land in the document body: paragraphs, their formats, tables and
// page breaks, summarised from the written XML.
#include "export/DocxBody.h"

#include "richtext/DocumentBuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;

namespace {

// Gives the element's local name without its namespace prefix, so "body", "p", "tbl", "t" and "jc"
// match the w: elements of the body. The node must not be null.
std::string nameOf(xmlNodePtr node) {
    return reinterpret_cast<const char*>(node->name);
}

// Returns the first element child with the given local name, or null. A null node also gives null,
// so lookups can be chained as child(child(node, "pPr"), "jc") even when a paragraph has no pPr.
xmlNodePtr child(xmlNodePtr node, const std::string& name) {
    for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && nameOf(c) == name)
            return c;
    return nullptr;
}

// xmlGetProp matches the attribute regardless of its namespace, so "val" finds w:val. A missing
// attribute reads as an empty string.
std::string attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

/// "p:text" for a paragraph ("p[center]:…" when aligned, "|" for a page break), "tbl" for a
/// table, for each block of the body.
std::vector<std::string> summary(const std::string& xml) {
    std::vector<std::string> blocks;
    // A parse failure returns a single marker block, so the comparison in the test fails with a
    // readable value.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "d.xml", nullptr, 0);
    if (!doc)
        return {"not well-formed"};
    for (xmlNodePtr node = child(xmlDocGetRootElement(doc), "body")->children; node;
         node = node->next) {
        // Text nodes between elements and the trailing sectPr are not blocks, so they are left out
        // of the summary.
        if (node->type != XML_ELEMENT_NODE || nameOf(node) == "sectPr")
            continue;
        if (nameOf(node) == "tbl") {
            blocks.push_back("tbl");
            continue;
        }
        // Alignment comes from w:pPr/w:jc, for example "p[center]:1、甲"; a paragraph without it is
        // written as "p:".
        const xmlNodePtr jc = child(child(node, "pPr"), "jc");
        std::string text = jc ? "p[" + attribute(jc, "val") + "]:" : "p:";
        // Every child of the paragraph is visited, including pPr, which has neither br nor t and
        // so adds nothing. Only the first t of each run is read.
        for (xmlNodePtr run = node->children; run; run = run->next) {
            // Only a break of type "page" is shown. Because it is checked before the run's text, a
            // break and text in one run read as "|答案：".
            if (const xmlNodePtr br = child(run, "br"); br && attribute(br, "type") == "page")
                text += "|";
            if (const xmlNodePtr t = child(run, "t")) {
                xmlChar* content = xmlNodeGetContent(t);
                text += reinterpret_cast<const char*>(content);
                xmlFree(content);
            }
        }
        blocks.push_back(text);
    }
    xmlFreeDoc(doc);
    return blocks;
}

// A centered paragraph followed by a plain one. This lets a test check whether the first pasted
// paragraph merges with typed text and passes its format on to it.
richtext::Document twoParagraphs() {
    richtext::DocumentBuilder b;
    b.paragraph({.alignment = richtext::Alignment::Center}).text("甲");
    b.paragraph().text("乙");
    return b.build();
}

// A one-cell table between two single-character paragraphs. It checks that a pasted table closes
// the paragraph before it and that the following paragraph stays open.
richtext::Document tableBetweenParagraphs() {
    richtext::DocumentBuilder b;
    b.paragraph().text("前");
    b.beginTable().beginRow().beginCell().text("格").endTable();
    b.paragraph().text("后");
    return b.build();
}

// One scenario: name becomes the test's suffix, play drives the body, and blocks is the expected
// summary of what finish() writes.
struct BodyCase {
    const char* name;
    std::function<void(exporting::DocxBody&)> play;
    std::vector<std::string> blocks;
};

class DocxBodyTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(DocxBodyTest, PlacesTextInParagraphs) {
    exporting::DocxBody body;
    GetParam().play(body);
    EXPECT_EQ(summary(body.finish()), GetParam().blocks);
}

// The last lambda names each instance after BodyCase::name, so gtest shows for example
// Sequences/DocxBodyTest.PlacesTextInParagraphs/AnOpenParagraphIsClosedAtTheEnd.
INSTANTIATE_TEST_SUITE_P(Sequences, DocxBodyTest,
                         ::testing::Values(BodyCase{"TypedTextAndParagraphEnds",
                                                    [](auto& b) {
                                                        b.typeText("题");
                                                        // Consecutive typed texts join the same paragraph
                                                        // and read as one text, "题目".
                                                        b.typeText("目");
                                                        b.endParagraph();
                                                        // Ending a paragraph with nothing typed still writes
                                                        // one, as the expected empty "p:" block shows.
                                                        b.endParagraph();
                                                    },
                                                    {"p:题目", "p:"}},
                                           BodyCase{
                                               "PasteContinuesTheTypedParagraphAndTakesItsFormat",
                                               [](auto& b) {
                                                   b.typeText("1、");
                                                   // The pasted 甲 continues the open "1、" paragraph,
                                                   // and its centering applies to the merged paragraph.
                                                   // 乙 becomes a paragraph of its own.
                                                   b.paste(twoParagraphs());
                                                   b.endParagraph();
                                               },
                                               {"p[center]:1、甲", "p:乙"}},
                                           BodyCase{"ATableEndsTheParagraphBeforeIt",
                                                    [](auto& b) {
                                                        b.typeText("2、");
                                                        // "2、" joins 前, the table then ends that paragraph,
                                                        // and 后 stays open until the endParagraph below
                                                        // closes it.
                                                        b.paste(tableBetweenParagraphs());
                                                        b.endParagraph();
                                                    },
                                                    {"p:2、前", "tbl", "p:后"}},
                                           BodyCase{"PageBreakStartsTheNextParagraph",
                                                    [](auto& b) {
                                                        b.typeText("末");
                                                        b.endParagraph();
                                                        // The break produces no block of its own. It lands
                                                        // at the start of the next paragraph, before "答案：".
                                                        b.pageBreak();
                                                        b.typeText("答案：");
                                                        b.endParagraph();
                                                    },
                                                    {"p:末", "p:|答案："}},
                                           BodyCase{"AnOpenParagraphIsClosedAtTheEnd",
                                                    [](auto& b) { b.typeText("尾"); },
                                                    {"p:尾"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
