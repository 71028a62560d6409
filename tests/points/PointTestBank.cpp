#include "PointTestBank.h"

namespace tessaro::testing {

void PointBank::SetUp() {
    BankFixture::SetUp();
    addEntry("01", "法规一", 1, "9");
    addEntry("0101", "通则篇", 2, "9");
    addEntry("010101", "第一章 总则", 3, "7");
    addEntry("010102", "第二章 组织", 4, "2");
    addEntry("010103", "第三章 附则", 5, "0");
    addEntry("02", "法规二", 6, "1");
    addEntry("020101", "第一章 总则", 7, "abc");
    addEntry("020102", "第二章 空", 8, "0");
    addArticle("010101001", "第一条  ", 5);
    addArticle("010101002", "第二条(修订)", 2);
    addArticle("010101003", "第三条", 0);
    addArticle("010102001", "第四条", 1);
    addArticle("010102002", "第五条", 1);
    addArticle("010102003", "第六条", 0);
    addArticle("010103001", "第七条", 0);
    addArticle("010103002", "第八条", 0);
    addArticle("020101001", "第一条", 1);
}

void PointBank::addEntry(const std::string& id, const std::string& name, int bh,
                         const std::string& q) {
    auto st = db().prepare("insert into tab_fgmc (id, n, bh, q) values (?, ?, ?, ?)");
    st.bind(1, id).bind(2, name).bind(3, bh).bind(4, q).run();
}

void PointBank::addArticle(const std::string& ftid, const std::string& sn, int q,
                           const std::string& text) {
    auto st = db().prepare("insert into tab_rule (ftid, id, sn, n, q) values (?, ?, ?, ?, ?)");
    st.bind(1, ftid)
        .bind(2, ftid.substr(0, 6))
        .bind(3, sn)
        .bind(4, store::Blob(text.begin(), text.end()))
        .bind(5, q)
        .run();
}

} // namespace tessaro::testing
