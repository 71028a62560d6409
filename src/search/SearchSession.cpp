#include "SearchSession.h"

#include "practice/QuestionLists.h"
#include "store/DataModule.h"

namespace tessaro::search {

SearchSession::SearchSession(store::DataModule& module) : m_module(module) {}

bool SearchSession::indexReady() {
    return store::SearchIndex(m_module.db()).exists();
}

void SearchSession::buildIndex(const std::function<void(std::int64_t, std::int64_t)>& progress) {
    store::SearchIndex(m_module.db()).build(progress);
}

void SearchSession::find(const std::string& words) {
    m_words = words;
    m_results = store::SearchIndex(m_module.db()).search(words, kLimit);
}

std::string SearchSession::summary() const {
    if (store::SearchIndex::characters(m_words) == 0 ||
        m_words.find_first_not_of(" \t\r\n") == std::string::npos)
        return "请输入要查找的文字：题目、解析、笔记或考点条文中的几个字。";
    const auto& r = m_results;
    if (r.questions.empty() && r.articles.empty())
        return "没有找到包含“" + m_words + "”的题目或考点，请换几个字再试。";
    std::string text = "找到 " + std::to_string(r.questions.size()) + " 道题目、" +
                       std::to_string(r.articles.size()) + " 条考点。";
    if (r.truncated)
        text += "结果太多，只列出前 " + std::to_string(kLimit) + " 处，请多输入几个字。";
    return text;
}

std::optional<store::QuestionListQuery> SearchSession::practiseFrom(std::size_t index) const {
    if (index >= m_results.questions.size())
        return std::nullopt;
    std::vector<std::string> ids;
    ids.reserve(m_results.questions.size());
    for (const auto& hit : m_results.questions)
        ids.push_back(hit.id);
    return practice::questionListForIds(std::move(ids), index);
}

std::string SearchSession::practiceHint() const {
    return "搜索：" + m_words;
}

const char* SearchSession::sourceName(store::TextSource source) {
    switch (source) {
    case store::TextSource::Question:
        return "题目";
    case store::TextSource::Explanation:
        return "解析";
    case store::TextSource::Note:
        return "笔记";
    case store::TextSource::Stem:
        return "题干";
    case store::TextSource::Article:
        break;
    }
    return "考点";
}

} // namespace tessaro::search
