#include "Importer.h"

#include "Decoding.h"
#include "ItemRules.h"
#include "RichContent.h"
#include "richtext/PlainText.h"
#include "richtext/RtfWriter.h"
#include "store/Counters.h"
#include "store/DataModule.h"
#include "store/PointCatalogueStore.h"
#include "store/QuestionStore.h"
#include "store/QuestionTypes.h"
#include "store/SearchIndex.h"
#include "store/SyllabusStore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace tessaro::importing {

namespace {

constexpr const char* kOwnPartName = "我的题库";
constexpr const char* kOwnSectionName = "我的章节";
/// Characters tried, in order, for the code of the "我的题库" subject.
constexpr const char* kOwnSubjectCodes = "9876UVWXYZ";

store::Blob rtfOf(const richtext::Document& document) {
    const std::string rtf = richtext::writeRtf(document);
    return store::Blob(rtf.begin(), rtf.end());
}

/// The text two questions are compared by: the plain text, lines trimmed.
std::string comparable(const store::Blob& rtf) {
    const std::string text = richtext::plainTextOfRtf(rtf);
    std::string out;
    std::string_view rest = text;
    for (;;) {
        const auto end = rest.find('\n');
        const std::string line = trim(rest.substr(0, end));
        if (!line.empty())
            out += line + "\n";
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return out;
}

std::string importId(std::int64_t number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "USI%012lld", static_cast<long long>(number));
    return buffer;
}

int optionCountOf(const ImportItem& item) {
    if (store::isChoiceType(item.type))
        return static_cast<int>(item.options.size());
    return store::questionType(item.type).keys == store::KeyForm::TrueFalse ? 2 : 1;
}

} // namespace

int Preview::Chapter::total() const {
    int sum = 0;
    for (const auto& [type, count] : byType)
        sum += count;
    return sum;
}

std::vector<std::string> Preview::lines() const {
    std::vector<std::string> out;
    if (!fileError.empty()) {
        out.push_back(fileError);
        return out;
    }
    out.push_back(
        std::string("格式：") + formatName(format) + "。可以导入 " + std::to_string(questions) +
        " 道题" +
        (refusals.empty() ? "。" : "，" + std::to_string(refusals.size()) + " 条不能导入。"));
    for (const auto& chapter : chapters) {
        std::string line =
            "到“" + chapter.name + "”" + (chapter.code.empty() ? "（新建章节）" : "") + "：";
        bool first = true;
        for (const auto& [type, count] : chapter.byType) {
            line += (first ? "" : "，") + typeWord(type) + " " + std::to_string(count) + " 道";
            first = false;
        }
        out.push_back(line);
    }
    if (duplicates > 0)
        out.push_back("其中 " + std::to_string(duplicates) +
                      " 道与同一章节中已有的题目相同（题干和答案都一样）。");
    return out;
}

richtext::Document questionDocument(const ImportItem& item) {
    richtext::Document document = item.stem;
    for (std::size_t i = 0; i < item.options.size(); ++i) {
        bool first = true;
        for (const auto& block : item.options[i].blocks) {
            if (first) {
                richtext::Paragraph paragraph;
                if (const auto* p = std::get_if<richtext::Paragraph>(&block))
                    paragraph = *p;
                paragraph.runs.insert(
                    paragraph.runs.begin(),
                    richtext::Run::makeText(std::string(1, static_cast<char>('A' + i)) + "．"));
                document.blocks.push_back(std::move(paragraph));
                first = false;
            } else {
                document.blocks.push_back(block);
            }
        }
    }
    return document;
}

struct Importer::Resolved {
    const ImportItem* item = nullptr;
    std::string chapterCode; ///< empty: a new chapter named newChapter
    std::string newChapter;
    std::vector<std::string> points;
    store::Blob content;
    std::optional<store::Blob> explanation;
    bool duplicate = false;
};

std::vector<std::pair<std::string, std::string>> Importer::chapters() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : store::SyllabusStore(m_module).chapters())
        if (row.level() == 6)
            out.emplace_back(row.C1, row.C2);
    return out;
}

std::vector<Importer::Resolved> Importer::resolve(const ParseResult& parsed,
                                                  const ImportTarget& target,
                                                  std::vector<Refusal>& refusals) {
    std::map<std::string, std::string> byCode, byName;
    for (const auto& [code, name] : chapters()) {
        byCode.emplace(code, code);
        byName.emplace(trim(name), code);
    }
    store::PointCatalogueStore catalogue(m_module);
    store::QuestionStore questions(m_module);
    std::map<std::string, std::set<std::string>> existing; // chapter → text + key
    std::map<std::string, std::set<std::string>> fresh;    // new chapter → text + key
    std::vector<Resolved> out;
    for (const ImportItem& item : parsed.items) {
        Resolved r;
        r.item = &item;
        const std::string named = trim(item.chapter);
        if (!named.empty()) {
            if (auto code = byCode.find(named); code != byCode.end())
                r.chapterCode = code->second;
            else if (auto name = byName.find(named); name != byName.end())
                r.chapterCode = name->second;
            else
                r.newChapter = named;
        } else if (!target.chapterCode.empty()) {
            if (!byCode.count(target.chapterCode)) {
                refusals.push_back({item.line, "章节“" + target.chapterCode + "”不在题库中"});
                continue;
            }
            r.chapterCode = target.chapterCode;
        } else if (auto name = byName.find(trim(target.newChapterName)); name != byName.end()) {
            r.chapterCode = name->second;
        } else {
            r.newChapter = trim(target.newChapterName).empty() ? kDefaultChapterName
                                                               : trim(target.newChapterName);
        }
        std::string problem;
        for (const auto& text : item.points) {
            const auto found = catalogue.pointsNamed(text);
            if (found.empty())
                problem = "考点“" + text + "”不在考点目录中";
            else if (found.size() > 1)
                problem = "有多个考点叫“" + text + "”，请写考点编号";
            else if (std::find(r.points.begin(), r.points.end(), found.front()) == r.points.end())
                r.points.push_back(found.front());
            if (!problem.empty())
                break;
        }
        if (problem.empty() && r.points.size() > 10)
            problem = "一道题最多关联十个考点";
        if (!problem.empty()) {
            refusals.push_back({item.line, problem});
            continue;
        }
        r.content = rtfOf(questionDocument(item));
        if (item.explanation && !item.explanation->empty())
            r.explanation = rtfOf(*item.explanation);
        const std::string signature = comparable(r.content) + "\x1f" + item.key;
        if (!r.chapterCode.empty()) {
            auto seen = existing.find(r.chapterCode);
            if (seen == existing.end()) {
                std::set<std::string> texts;
                for (const auto& [key, text] : questions.chapterKeysAndTexts(r.chapterCode))
                    texts.insert(comparable(text) + "\x1f" + key);
                seen = existing.emplace(r.chapterCode, std::move(texts)).first;
            }
            r.duplicate = !seen->second.insert(signature).second;
        } else {
            r.duplicate = !fresh[r.newChapter].insert(signature).second;
        }
        out.push_back(std::move(r));
    }
    return out;
}

Preview Importer::preview(const ParseResult& parsed, const ImportTarget& target) {
    Preview preview;
    if (!parsed.readable()) {
        preview.fileError = parsed.fileError;
        return preview;
    }
    preview.refusals = parsed.refusals;
    const auto resolved = resolve(parsed, target, preview.refusals);
    std::stable_sort(preview.refusals.begin(), preview.refusals.end(),
                     [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
    std::map<std::string, std::size_t> index;
    std::map<std::string, std::string> names;
    for (const auto& [code, name] : chapters())
        names.emplace(code, name);
    for (const auto& r : resolved) {
        const std::string key = r.chapterCode.empty() ? "\x01" + r.newChapter : r.chapterCode;
        auto at = index.find(key);
        if (at == index.end()) {
            Preview::Chapter chapter;
            chapter.code = r.chapterCode;
            chapter.name = r.chapterCode.empty() ? r.newChapter : names[r.chapterCode];
            preview.chapters.push_back(std::move(chapter));
            at = index.emplace(key, preview.chapters.size() - 1).first;
        }
        ++preview.chapters[at->second].byType[r.item->type];
        ++preview.questions;
        preview.duplicates += r.duplicate ? 1 : 0;
    }
    return preview;
}

Importer::Outcome Importer::run(const ParseResult& parsed, const ImportTarget& target,
                                bool addDuplicates, const std::function<bool(int, int)>& progress) {
    Outcome outcome;
    if (!parsed.readable()) {
        outcome.error = parsed.fileError;
        return outcome;
    }
    std::vector<Refusal> refusals;
    auto resolved = resolve(parsed, target, refusals);
    if (!addDuplicates)
        std::erase_if(resolved, [](const Resolved& r) { return r.duplicate; });
    if (resolved.empty()) {
        outcome.error = "没有可以导入的试题";
        return outcome;
    }
    store::Database& db = m_module.db();
    try {
        store::Transaction tx(db);
        store::SyllabusStore syllabus(m_module);
        store::QuestionStore questions(m_module);
        // The chapters the import creates, below 我的题库.
        std::map<std::string, std::string> created;
        auto ensureOwnSection = [&]() -> std::string {
            std::string subject;
            if (auto found = syllabus.subjectNamed(kOwnSubjectName)) {
                subject = *found;
            } else {
                auto code = syllabus.freeSubjectCode(kOwnSubjectCodes);
                if (!code)
                    throw store::DbError("no free subject code");
                subject = *code;
                syllabus.addRow(subject, kOwnSubjectName, kOwnSubjectName);
            }
            auto parts = syllabus.childCodes(subject, 2);
            const std::string part = parts.empty() ? subject + "1" : parts.front();
            if (parts.empty())
                syllabus.addRow(part, kOwnPartName, kOwnPartName);
            auto sections = syllabus.childCodes(part, 4);
            const std::string section = sections.empty() ? part + "01" : sections.front();
            if (sections.empty())
                syllabus.addRow(section, kOwnSectionName, kOwnSectionName);
            return section;
        };
        for (auto& r : resolved) {
            if (!r.chapterCode.empty())
                continue;
            auto made = created.find(r.newChapter);
            if (made == created.end()) {
                const std::string section = ensureOwnSection();
                const auto siblings = syllabus.childCodes(section, 6);
                int next = 1;
                for (const auto& code : siblings)
                    next = std::max(next, std::atoi(code.substr(4).c_str()) + 1);
                if (next > 99)
                    throw store::DbError("the section of imported chapters is full");
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02d", next);
                const std::string code = section + digits;
                syllabus.addRow(code, r.newChapter, r.newChapter);
                made = created.emplace(r.newChapter, code).first;
            }
            r.chapterCode = made->second;
        }
        store::SearchIndex index(db);
        std::vector<store::Counters::NewKeys> keys;
        keys.reserve(resolved.size());
        std::int64_t number = questions.maxImportNumber();
        const int total = static_cast<int>(resolved.size());
        for (int i = 0; i < total; ++i) {
            const Resolved& r = resolved[i];
            std::string id;
            do
                id = importId(++number);
            while (questions.exists(id));
            store::NewQuestion q;
            q.id = id;
            q.answer = r.item->key;
            q.optionCount = optionCountOf(*r.item);
            q.chapter = r.chapterCode;
            q.type = r.item->type;
            q.points = r.points;
            q.content = r.content;
            q.explanation = r.explanation;
            questions.insertQuestion(q);
            index.questionChanged(id);
            keys.push_back({r.chapterCode, r.points});
            if (progress && (i % 200 == 0 || i + 1 == total) && !progress(i + 1, total)) {
                outcome.error = "导入已取消，题库没有改动";
                return outcome;
            }
        }
        store::Counters(db).addQuestions(keys);
        tx.commit();
        outcome.imported = total;
    } catch (const store::DbError& error) {
        outcome.imported = 0;
        outcome.error = "导入失败，题库没有改动";
        outcome.detail = error.what();
    }
    return outcome;
}

} // namespace tessaro::importing
