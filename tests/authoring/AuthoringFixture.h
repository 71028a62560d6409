#pragma once

#include "BankFixture.h"
#include "richtext/Document.h"

#include <string>
#include <vector>

namespace tessaro::testing {

/// A small bank with the sample syllabus and catalogue, the types of paper kind 1 and the
/// counters of its few questions in agreement with the rows.
class AuthoringFixture : public BankFixture {
protected:
    void SetUp() override;

    /// A document of one paragraph of plain text ("" gives the empty document).
    static richtext::Document text(const std::string& plain);
    /// The problems the bank checker finds with counters (C3 and q); empty when they agree.
    std::vector<std::string> counterProblems();
    /// Every row of the tables authoring writes, as text, to compare banks before and after.
    std::string snapshot();
    std::string stored(const std::string& id, const std::string& column);
};

} // namespace tessaro::testing
