// Saving the document as a new file: free names, no replaced file, nothing left on failure.
#include "export/NewFile.h"

#include "ExportSamples.h"

#include <fstream>
#include <gtest/gtest.h>

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;
using exporting::NewFile;
using support::TemporaryFolder;

namespace {

// The content is captured by value, so the returned writer outlives this call. It reports success
// with an empty error string.
NewFile::Writer writing(std::string content) {
    return [content](const std::filesystem::path& file) {
        std::ofstream(file) << content;
        return std::string();
    };
}

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The three saves use the same title. The first takes the bare name and the later ones take " (2)"
// and " (3)", so no file is overwritten.
TEST(NewFile, TakesTheTitleThenNumberedNamesAndReplacesNothing) {
    TemporaryFolder folder;
    for (const char* content : {"one", "two", "three"})
        EXPECT_TRUE(NewFile::save(folder.path(), "试卷", ".docx", writing(content)).ok());
    // The expected names are listed in byte order, where the space before "(2)" sorts ahead of the
    // dot in "试卷.docx".
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"试卷 (2).docx", "试卷 (3).docx", "试卷.docx"}));
    // "one" is still in the bare name, which shows the later saves did not replace it. The third
    // save landed in "(3)".
    EXPECT_EQ(contentOf(folder.path() / "试卷.docx"), "one");
    EXPECT_EQ(contentOf(folder.path() / "试卷 (3).docx"), "three");
}

// The writer creates a partial file and then reports failure. save must pass the writer's message
// through unchanged, return an empty path and remove that partial file.
TEST(NewFile, AFailedWriteLeavesNothingBehind) {
    TemporaryFolder folder;
    const auto result =
        NewFile::save(folder.path(), "试卷", ".docx", [](const std::filesystem::path& file) {
            std::ofstream(file) << "half";
            return std::string("disk full");
        });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "disk full");
    EXPECT_TRUE(result.file.empty());
    EXPECT_TRUE(folder.names().empty());
}

// The target folder does not exist. The save fails and creates nothing in the parent folder
// either.
TEST(NewFile, AMissingFolderIsAnError) {
    TemporaryFolder folder;
    const auto result = NewFile::save(folder.path() / "gone", "试卷", ".docx", writing("x"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(folder.names().empty());
}

// name labels the generated test, title is the input and stem is the expected file-name stem.
struct StemCase {
    const char* name;
    std::string title;
    std::string stem;
};

class StemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(StemTest, MakesAFileNameStem) {
    EXPECT_EQ(NewFile::stemFor(GetParam().title), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, StemTest,
    ::testing::Values(
        StemCase{"PaperTitle", "2026年05月20日模拟试卷一[3]", "2026年05月20日模拟试卷一[3]"},
        StemCase{"RefusedCharacters", "a/b\\c:d*e?f\"g<h>i|j\x01k", "a_b_c_d_e_f_g_h_i_j_k"},
        StemCase{"BlanksAndDotsAtTheEnds", "  ..卷.. ", "卷"}, StemCase{"Nothing", "", "试卷"},
        StemCase{"OnlyDots", "...", "试卷"},
        // 100 three-byte characters are cut to 60 whole ones (180 bytes).
        StemCase{"LongTitle",
                 [] {
                     // Built in a loop because a literal of 100 repeated characters would be
                     // unreadable.
                     std::string s;
                     for (int i = 0; i < 100; ++i)
                         s += "卷";
                     return s;
                 }(),
                 [] {
                     std::string s;
                     for (int i = 0; i < 60; ++i)
                         s += "卷";
                     return s;
                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
