#include "PaperSequence.h"

#include "richtext/RtfReader.h"
#include "store/QuestionTypes.h"

#include <algorithm>
#include <array>

namespace tessaro::exporting {

namespace {

/// Members of a group (ids of the group id, "-" and a suffix) are shown below the group's
/// stem, as the question view shows them. Single questions carry no stem paragraph, whatever
/// the length of their ids.
bool isGroupMember(const std::string& id) {
    return id.find('-') != std::string::npos;
}

bool holdsAnything(const richtext::Document& document) {
    return std::any_of(document.blocks.begin(), document.blocks.end(), [](const auto& block) {
        const auto* paragraph = std::get_if<richtext::Paragraph>(&block);
        return !paragraph || !paragraph->empty();
    });
}

} // namespace

std::string PaperSequence::sectionNumeral(int section) {
    static constexpr std::array<const char*, 5> kNumerals = {"一、", "二、", "三、", "四、",
                                                             "五、"};
    return section >= 1 && section <= 5 ? kNumerals[section - 1] : "--";
}

std::string PaperSequence::answerLine(const store::ExportQuestion& question) {
    switch (store::questionType(question.type).exportLine) {
    case store::AnswerLine::TrueFalse:
        return std::string("试题答案：") + (question.answer == "A"   ? "正确"
                                            : question.answer == "B" ? "错误"
                                                                     : question.answer);
    case store::AnswerLine::Letters:
        return "试题答案：" + question.answer;
    case store::AnswerLine::None:
        break;
    }
    return {};
}

void PaperSequence::play() {
    m_sink.typeText(m_paper.title);
    paragraphs(3);
    questionsPart();
    m_sink.insertPageBreak();
    m_sink.typeText("答案：");
    paragraphs(3);
    answersPart();
}

void PaperSequence::paragraphs(int count) {
    for (int i = 0; i < count; ++i)
        m_sink.typeParagraph();
}

void PaperSequence::questionsPart() {
    int number = 0;
    for (const store::ExportQuestion& question : m_paper.questions) {
        ++number;
        if (m_headed.insert(question.type).second)
            heading(question.type);
        if (isGroupMember(question.id)) {
            paste(question.stem.value_or(store::Blob{}));
            m_sink.typeParagraph();
        }
        m_sink.typeText(std::to_string(number) + "、");
        paste(question.content);
        m_sink.typeParagraph();
    }
}

void PaperSequence::heading(int type) {
    const auto found = m_paper.types.find(type);
    const store::ExportTypeRow row =
        found != m_paper.types.end() ? found->second : store::ExportTypeRow{"未知题型", 0, 0};
    m_sink.typeText(sectionNumeral(static_cast<int>(m_headed.size())) + row.name + "[共" +
                    std::to_string(row.count) + "题，" + "每题" + std::to_string(row.marks) +
                    "分，" + "总计" + std::to_string(row.count * row.marks) + "分]");
    m_sink.typeParagraph();
}

void PaperSequence::answersPart() {
    int number = 0;
    for (const store::ExportQuestion& question : m_paper.questions)
        answers(question, ++number);
}

void PaperSequence::answers(const store::ExportQuestion& question, int number) {
    m_sink.typeText("第" + std::to_string(number) + "题");
    m_sink.typeParagraph();
    if (const std::string line = answerLine(question); !line.empty()) {
        m_sink.typeText(line);
        m_sink.typeParagraph();
    }
    if (question.explanation) {
        m_sink.typeText("试题解析：");
        m_sink.typeParagraph();
        paste(*question.explanation);
        m_sink.typeParagraph();
    }
    if (question.hasPoints)
        points(question);
}

void PaperSequence::points(const store::ExportQuestion& question) {
    m_sink.typeText("考点：");
    m_sink.typeParagraph();
    for (const store::ExportPoint& point : question.points) {
        m_sink.typeText(point.sourceName ? *point.sourceName + " " + point.label + "；"
                                         : point.label + "；");
        m_sink.typeParagraph();
        paste(point.article);
        m_sink.typeParagraph();
    }
}

void PaperSequence::paste(const store::Blob& richText) {
    if (richText.empty())
        return;
    const richtext::ReadResult read = richtext::readRtf(richText);
    if (holdsAnything(read.document))
        m_sink.pasteRichText(read.document);
}

} // namespace tessaro::exporting
