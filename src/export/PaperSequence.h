#pragma once

#include "DocumentSink.h"
#include "store/PaperExportData.h"

#include <set>
#include <string>

namespace tessaro::exporting {

/// Turns a paper into its document: the title, the questions in sections headed by question
/// type (group members below their group's stem), a page break, then "答案：" and for every
/// question its answer line, explanation and knowledge points with their articles. Rich texts that
/// hold nothing are not pasted, but the paragraph end after them is still typed.
class PaperSequence {
public:
    PaperSequence(const store::PaperExportData& paper, DocumentSink& sink)
        : m_paper(paper), m_sink(sink) {}

    void play();

    /// The heading numeral of section n (1-based): "一、".."五、", then "--".
    static std::string sectionNumeral(int section);
    /// "试题答案：" and the answer for the types that show one (31, 61, 66); empty otherwise.
    static std::string answerLine(const store::ExportQuestion& question);

private:
    void questionsPart();
    void heading(int type);
    void answersPart();
    void answers(const store::ExportQuestion& question, int number);
    void points(const store::ExportQuestion& question);
    void paste(const store::Blob& richText);
    void paragraphs(int count);

    const store::PaperExportData& m_paper;
    DocumentSink& m_sink;
    std::set<int> m_headed;
};

} // namespace tessaro::exporting
