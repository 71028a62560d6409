// The .docx of a paper opened by LibreOffice: converted to OpenDocument, it still holds every
// text in order, the formatting, the table, the page break and the picture. Skipped where
// LibreOffice is not installed.
#include "ExportSamples.h"
#include "export/DocxSink.h"
#include "export/PaperSequence.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawn takes the environment as its last argument, so the child is given this process's own
// environment through environ.
extern char** environ;

namespace exporting = tessaro::exporting;
namespace richtext = tessaro::richtext;
namespace store = tessaro::store;
namespace support = tessaro::testing;

namespace {

// Walks PATH one ':'-separated folder at a time and returns the first folder/name that access()
// reports as executable. An empty segment, or an unset PATH, gives a bare relative name checked
// against the working folder. Example with "/a:/b": start 0 finds ':' at 2 and tries "/a"; start 3
// finds no ':', so end becomes 5 and it tries "/b"; start 6 ends the loop.
std::optional<std::filesystem::path> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        // std::min turns npos, when no ':' follows, into the string's end, so the last folder is
        // still tried.
        const auto end = std::min(folders.find(':', start), folders.size());
        const auto candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // The loop condition is start <= size, so a trailing ':' still yields one empty final
        // segment.
        start = end + 1;
    }
    return std::nullopt;
}

// Builds a null-terminated argv whose pointers stay valid while the caller's strings live. It
// waits for the child and returns its exit status, or -1 if the spawn fails or the child ends
// without exiting normally, for example on a signal.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must already be a full path, such as the one
    // findProgram returns.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Parses the document with network access off and the size limits lifted, then returns the text of
// every node under the root joined together. Text in separate paragraphs and cells therefore runs
// on with no separators. An unparsable document gives an empty string.
std::string bodyText(const std::string& content) {
    xmlDocPtr doc = xmlReadMemory(content.data(), static_cast<int>(content.size()), "content.xml",
                                  nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc)
        return {};
    xmlChar* text = xmlNodeGetContent(xmlDocGetRootElement(doc));
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    xmlFreeDoc(doc);
    return result;
}

TEST(LibreOffice, OpensTheDocumentWithTextsFormattingTableAndPicture) {
    const auto soffice = findProgram("soffice");
    if (!soffice)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    support::TemporaryFolder folder;
    const auto paper = support::richPaper();
    exporting::DocxSink sink(paper.title);
    exporting::PaperSequence(paper, sink).play();
    const auto docx = folder.path() / "paper.docx";
    // write() returns an empty string on success and an error message otherwise.
    ASSERT_EQ(sink.write(docx), "");

    // The -env:UserInstallation option gives LibreOffice a fresh profile inside the temporary
    // folder, so the run does not touch the user's own profile. The profile is removed with the
    // folder.
    ASSERT_EQ(
        run({soffice->string(),
             "-env:UserInstallation=file://" + (folder.path() / "profile").string(), "--headless",
             "--convert-to", "odt", "--outdir", folder.path().string(), docx.string()}),
        0);
    // --convert-to names the output after the input's stem, so paper.docx becomes paper.odt in the
    // output folder.
    const auto odt = support::readZip(folder.path() / "paper.odt");
    ASSERT_TRUE(odt.contains("content.xml")) << "LibreOffice wrote no document";
    const std::string& content = odt.at("content.xml");

    const std::string text = bodyText(content);
    // Each search starts after the previous match, so the pieces must appear in order and a
    // repeated piece must appear as often as it is expected. For example, pieces "A","B" against
    // "BA" find "A" at 1, then look for "B" from 2 and fail.
    std::size_t at = 0;
    for (const std::string& piece : support::expectedTexts(paper)) {
        const auto found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" missing after byte " << at;
        at = found + piece.size();
    }
    // Matched as raw substrings of content.xml. The text-position entry is left open after "super"
    // so that any size following it still matches.
    for (const char* markup :
         {"fo:break-before=\"page\"", "fo:font-weight=\"bold\"", "fo:font-style=\"italic\"",
          "style:text-position=\"super", "style:text-line-through-style=\"solid\"",
          "fo:text-align=\"center\"", "<table:table ", "<draw:image "})
        EXPECT_NE(content.find(markup), std::string::npos) << markup;
    // A picture counts only as a Pictures/ entry of more than 50 bytes, so an empty or stub entry
    // fails the check.
    EXPECT_TRUE(std::any_of(odt.begin(), odt.end(), [](const auto& entry) {
        return entry.first.starts_with("Pictures/") && entry.second.size() > 50;
    })) << "the picture was not kept";
}

} // namespace
