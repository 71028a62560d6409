#include "PaperExportReader.h"

#include "PaperStore.h"
#include "PlanSettingsStore.h"
#include "PointCatalogueStore.h"
#include "QuestionStore.h"
#include "Schema.h"

namespace tessaro::store {

namespace {

/// The first n characters of a UTF-8 text.
std::string characterPrefix(const std::string& text, std::size_t n) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < n; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

} // namespace

PaperExportData PaperExportReader::read(std::string_view paperTable, int paperKind) {
    if (!schema::isPaperTableName(paperTable))
        throw DbError("not a paper table: " + std::string(paperTable));
    PaperStore papers(m_module);
    PaperExportData data;
    data.title = papers.title(paperTable);
    data.types = types(paperKind);
    data.questions = papers.exportQuestions(paperTable);
    for (ExportQuestion& question : data.questions)
        addContent(question);
    return data;
}

std::map<int, ExportTypeRow> PaperExportReader::types(int paperKind) {
    std::map<int, ExportTypeRow> rows;
    for (const PlanSettingsStore::PaperType& type :
         PlanSettingsStore(m_module).paperTypes(paperKind))
        rows.try_emplace(type.code, ExportTypeRow{type.name, type.count, type.marks});
    return rows; // the first row of a code is the one a look-up finds
}

void PaperExportReader::addContent(ExportQuestion& question) {
    QuestionStore questions(m_module);
    if (auto text = questions.questionText(question.id))
        question.content = std::move(text->text);
    question.stem = questions.groupStem(characterPrefix(question.id, 16));
    for (ExportPoint& found : question.points)
        found = point(found.id);
}

ExportPoint PaperExportReader::point(const std::string& id) {
    PointCatalogueStore catalogue(m_module);
    ExportPoint result{id, {}, std::nullopt, {}};
    if (auto article = catalogue.pointArticle(id)) {
        result.label = std::move(article->label);
        result.article = std::move(article->article);
    }
    result.sourceName = catalogue.entryName(characterPrefix(id, 4));
    return result;
}

} // namespace tessaro::store
