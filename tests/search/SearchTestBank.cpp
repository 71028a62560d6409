#include "SearchTestBank.h"

namespace tessaro::testing {

namespace {

/// Code points of UTF-8 text (the tests use valid text only).
std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += value;
        i += length;
    }
    return out;
}

} // namespace

store::Blob rtfOf(const std::string& utf8) {
    std::string rtf = "{\\rtf1\\ansi\\uc1 ";
    for (const char32_t c : codePoints(utf8)) {
        if (c == '\\' || c == '{' || c == '}')
            rtf += std::string("\\") + static_cast<char>(c);
        else if (c < 0x80)
            rtf += static_cast<char>(c);
        else
            rtf += "\\u" + std::to_string(c < 0x8000 ? int(c) : int(c) - 0x10000) + "?";
    }
    rtf += "}";
    return store::Blob(rtf.begin(), rtf.end());
}

void SearchBank::SetUp() {
    BankFixture::SetUp();
    addSampleTree();
    addQuestion("Q1", "A", "100101", 61, {"ABCDEF0001"});
    addQuestion("Q2", "B", "100101", 61);
    addQuestion("Q3", "C", "200101", 61);
    addQuestion("G000000000000001-1", "A", "200101", 61);
    addQuestion("G000000000000001-2", "B", "200101", 61);
    setTexts("Q1", "企业名称变更登记应当在三十日内办理。", "解析：变更登记的期限 Deadline。");
    setTexts("Q2", "注册资本的认缴出资额 ABC 与 100% 比例。", "");
    setTexts("Q3", "下列关于\"引号\"与 NEAR 的说法，正确的是", "星号 * 和 (括号) 都是普通字符");
    setTexts("G000000000000001-1", "第一小题", "");
    setTexts("G000000000000001-2", "第二小题", "");
    setNote("Q2", "我的笔记：容易和股东会决议混淆");
    db().prepare("insert into tab_title (A1, A15) values (?, ?)")
        .bind(1, "G000000000000001")
        .bind(2, rtfOf("案例材料：某公司股东会决议增加注册资本。"))
        .run();
    db().prepare("update tab_rule set n = ? where ftid = 'ABCDEF0001'")
        .bind(1, rtfOf("第一条 公司变更登记事项，应当向原登记机关申请。"))
        .run();
    db().prepare("update tab_rule set n = ? where ftid = 'KLMNOP0001'")
        .bind(1, rtfOf("股东会会议由董事会召集。"))
        .run();
}

void SearchBank::setTexts(const std::string& id, const std::string& text,
                          const std::string& explanation) {
    db().prepare("update tab_exer set A15 = ?, jx = ? where A1 = ?")
        .bind(1, rtfOf(text))
        .bind(2, rtfOf(explanation))
        .bind(3, id)
        .run();
}

void SearchBank::setNote(const std::string& id, const std::string& note) {
    db().prepare("update tab_answ set A14 = ? where A1 = ?").bind(1, note).bind(2, id).run();
}

} // namespace tessaro::testing
