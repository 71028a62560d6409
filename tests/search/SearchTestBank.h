#pragma once

#include "BankFixture.h"
#include "store/Database.h"

#include <string>

namespace tessaro::testing {

/// RTF of UTF-8 text, every character beyond ASCII written as a \u escape.
store::Blob rtfOf(const std::string& utf8);

/// The sample tree with a few questions whose texts the search tests look for: plain and
/// grouped questions with explanations and a note, a group stem and two knowledge points.
class SearchBank : public BankFixture {
protected:
    void SetUp() override;

    void setTexts(const std::string& id, const std::string& text, const std::string& explanation);
    void setNote(const std::string& id, const std::string& note);
};

} // namespace tessaro::testing
