#pragma once

#include "BankFixture.h"

#include <string>

namespace tessaro::testing {

/// A small catalogue: two regulations, their sections and articles with question counts.
///  01 法规一 / 0101 通则篇 / 010101 第一章 总则 (q 7: articles q 5, 2, 0)
///                         / 010102 第二章 组织 (q 2: articles q 1, 1, 0)
///                         / 010103 第三章 附则 (q 0: articles q 0, 0)
///  02 法规二 / 020101 第一章 总则 (q "abc": one article named like one of 010101)
///            / 020102 第二章 空 (no article)
class PointBank : public BankFixture {
protected:
    void SetUp() override;

    void addEntry(const std::string& id, const std::string& name, int bh, const std::string& q);
    void addArticle(const std::string& ftid, const std::string& sn, int q,
                    const std::string& text = "{\\rtf1 article}");
};

} // namespace tessaro::testing
