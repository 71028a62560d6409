#include "PaperExportReader.h"

#include "DataModule.h"
#include "QuestionStore.h"
#include "Schema.h"
#include "Text.h"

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

std::optional<Blob> optionalBlob(const Statement& st, int column) {
    if (st.isNull(column))
        return std::nullopt;
    Blob blob = st.blob(column);
    if (blob.empty())
        return std::nullopt;
    return blob;
}

constexpr int kFirstPointColumn = 4;

} // namespace

PaperExportData PaperExportReader::read(std::string_view paperTable, int paperKind) {
    if (!schema::isPaperTableName(paperTable))
        throw DbError("not a paper table: " + std::string(paperTable));
    PaperExportData data;
    data.title = title(paperTable);
    data.types = types(paperKind);
    data.questions = questions(paperTable);
    return data;
}

std::string PaperExportReader::title(std::string_view paperTable) {
    Statement& st = m_module.cached("select A3 from tab_cj where A1 = ?");
    st.bind(1, paperTable);
    std::string found = st.step() ? st.text(0) : std::string();
    st.reset();
    return found;
}

std::map<int, ExportTypeRow> PaperExportReader::types(int paperKind) {
    std::map<int, ExportTypeRow> rows;
    Statement st =
        m_module.db().prepare("select A1, B1, B2, B3 from " + schema::typeTableName(paperKind));
    while (st.step()) {
        const int code = static_cast<int>(st.integer(0));
        if (!rows.contains(code)) // the first row of a code is the one a look-up finds
            rows[code] = {trimBlanks(st.text(1)), static_cast<int>(st.integer(2)),
                          static_cast<int>(st.integer(3))};
    }
    return rows;
}

std::vector<ExportQuestion> PaperExportReader::questions(std::string_view paperTable) {
    Statement st =
        m_module.db().prepare("select A1, A13, A2, jx, K3, K4, K5, K6, K7, K8, K9, K10, K11, "
                              "K12 from " +
                              std::string(paperTable) + " order by A13, A1");
    std::vector<ExportQuestion> rows;
    while (st.step()) {
        ExportQuestion& question = rows.emplace_back();
        question.id = st.text(0);
        question.type = static_cast<int>(st.integer(1));
        question.answer = st.text(2);
        question.explanation = optionalBlob(st, 3);
        question.hasPoints = !isBlank(st.text(kFirstPointColumn));
        if (question.hasPoints)
            for (int column = kFirstPointColumn; column < kFirstPointColumn + 10; ++column)
                if (const std::string id = trimBlanks(st.text(column)); !id.empty())
                    question.points.push_back({id, {}, std::nullopt, {}});
    }
    for (ExportQuestion& question : rows)
        addContent(question);
    return rows;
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
    ExportPoint result{id, {}, std::nullopt, {}};
    Statement& rule = m_module.cached("select sn, n from tab_rule where ftid = ?");
    if (rule.bind(1, id).step()) {
        result.label = trimBlanks(rule.text(0));
        result.article = rule.blob(1);
    }
    rule.reset();
    Statement& source = m_module.cached("select n from tab_fgmc where id = ?");
    if (source.bind(1, characterPrefix(id, 4)).step())
        result.sourceName = source.text(0);
    source.reset();
    return result;
}

} // namespace tessaro::store
