/*
 * Builds the authoring fixture's bank and gives tests small helpers to read it back. SetUp layers
 * three question types and two questions on the base fixture's sample tree. It then sets the C3
 * and q counters to match those rows. The helpers make a plain-text document, filter the checker's
 * counter problems, dump the tables authoring writes, and read one column of one question.
 */
#include "AuthoringFixture.h"

#include "BankChecker.h"
#include "richtext/DocumentBuilder.h"

namespace tessaro::testing {

void AuthoringFixture::SetUp() {
    // The base fixture has to prepare the database before any rows are added.
    BankFixture::SetUp();
    addSampleTree();
    // Adds three question types of paper kind 1 with codes 61, 66 and 71; the name of 71 keeps a
    // space on both sides.
    db().exec("insert into tab_tx1 (A1, B1, B2, B3) values (61, '单选', 1, 1), "
              "(66, '多选', 1, 2), (71, ' 简答 ', 1, 1)");
    addQuestion("Q001", "A", "100101", 61, {"ABCDEF0001"});
    addQuestion("Q002", "B", "100101", 61, {"ABCDEF0001", "ABCDEG0001"});
    // Makes the counters agree with the two questions. The catalogue chain down to 100101 counts
    // 2, point ABCDEF0001 is linked twice and ABCDEG0001 once, and the ids AB, ABCDEF and ABCDEG
    // count to match.
    db().exec("update tab_kmmc set C3 = 2 where C1 in ('1', '10', '1001', '100101');"
              "update tab_rule set q = 2 where ftid = 'ABCDEF0001';"
              "update tab_rule set q = 1 where ftid = 'ABCDEG0001';"
              "update tab_fgmc set q = 2 where id in ('AB', 'ABCDEF');"
              "update tab_fgmc set q = 1 where id = 'ABCDEG';");
}

richtext::Document AuthoringFixture::text(const std::string& plain) {
    richtext::DocumentBuilder builder;
    // An empty string adds no run, which gives the empty document.
    if (!plain.empty())
        builder.text(plain);
    return builder.build();
}

std::vector<std::string> AuthoringFixture::counterProblems() {
    std::vector<std::string> found;
    for (const auto& problem : bank::checkBank(db())) {
        const std::string line = problem.describe();
        // Keeps only lines about the C3 or q counters and drops the checker's other findings.
        if (line.find("C3 is") != std::string::npos || line.find("q is") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

std::string AuthoringFixture::snapshot() {
    std::string all;
    for (const char* sql :
         {"select A1, A2, A2_1, A10, A13, K3, K4, K5, K6, F1, ecount from tab_answ order by A1",
          "select A1, hex(A15), hex(jx) from tab_exer order by A1",
          "select C1, C3 from tab_kmmc order by C1", "select ftid, q from tab_rule order by ftid",
          "select id, q from tab_fgmc order by id"}) {
        auto st = db().prepare(sql);
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c)
                all += (st.isNull(c) ? "<null>" : st.text(c)) + "|";
            all += "\n";
        }
    }
    return all;
}

std::string AuthoringFixture::stored(const std::string& id, const std::string& column) {
    // The column name is pasted into the SQL, so it must be a real column of tab_answ; only the id
    // is bound.
    auto st = db().prepare("select " + column + " from tab_answ where A1 = ?");
    st.bind(1, id);
    // A missing row and a NULL value both give <null>.
    return st.step() && !st.isNull(0) ? st.text(0) : "<null>";
}

} // namespace tessaro::testing
