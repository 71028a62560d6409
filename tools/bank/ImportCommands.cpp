#include "ImportCommands.h"

#include "import/Exporter.h"
#include "import/Importer.h"
#include "import/Readers.h"
#include "store/DataModule.h"

#include <charconv>
#include <filesystem>
#include <iostream>

namespace tessaro::bank {

int importCommand(const std::vector<std::string>& args) {
    std::string file, bankPath, chapter;
    bool dryRun = false, duplicates = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--bank" && i + 1 < args.size())
            bankPath = args[++i];
        else if (arg == "--chapter" && i + 1 < args.size())
            chapter = args[++i];
        else if (arg == "--dry-run")
            dryRun = true;
        else if (arg == "--add-duplicates")
            duplicates = true;
        else if (!arg.starts_with("-") && file.empty())
            file = arg;
        else {
            std::cerr << "usage: tessaro-bank import FILE --bank BANK [--chapter CODE] "
                         "[--dry-run] [--add-duplicates]\n";
            return 2;
        }
    }
    if (file.empty() || bankPath.empty()) {
        std::cerr << "usage: tessaro-bank import FILE --bank BANK [--chapter CODE] [--dry-run] "
                     "[--add-duplicates]\n";
        return 2;
    }
    const importing::ParseResult parsed = importing::readFile(file);
    if (!parsed.readable()) {
        std::cerr << file << ": " << parsed.fileError << "\n";
        return 1;
    }
    store::DataModule module(bankPath);
    if (!module.Connected()) {
        std::cerr << bankPath << ": " << module.connectError() << "\n";
        return 1;
    }
    importing::Importer importer(module);
    const importing::ImportTarget target{chapter};
    const importing::Preview preview = importer.preview(parsed, target);
    for (const auto& refusal : preview.refusals)
        std::cout << refusal.line << ": " << refusal.reason << "\n";
    const int toImport = duplicates ? preview.questions : preview.questions - preview.duplicates;
    if (preview.duplicates > 0)
        std::cout << (duplicates ? "含 " : "跳过 ") << preview.duplicates
                  << " 道与章节中已有题目相同的题\n";
    if (dryRun) {
        std::cout << "可以导入 " << toImport << " 道题（试运行，未写入）\n";
        return toImport > 0 ? 0 : 1;
    }
    const auto outcome = importer.run(parsed, target, duplicates);
    if (!outcome.error.empty()) {
        // On standard output with the refusals, in the order they happened.
        std::cout << outcome.error << "\n";
        if (!outcome.detail.empty())
            std::cerr << "tessaro-bank: " << outcome.detail << "\n";
        std::cout << "导入 0 道题\n";
        return 1;
    }
    std::cout << "导入 " << outcome.imported << " 道题\n";
    return outcome.imported > 0 ? 0 : 1;
}

int exportCommand(const std::vector<std::string>& args) {
    constexpr const char* kUsage =
        "usage: tessaro-bank export --bank BANK --to FILE\n"
        "         [--wrong | --chapter CODE | --own | --bookmarks]\n"
        "         [--in CODE] [--since YYYY-MM-DD] [--worst N] [--answers after|beside]\n"
        "FILE ends in .docx (the wrong-question book), .csv or .xlsx (the import template),\n"
        ".gift or .txt (GIFT)\n";
    std::string bankPath, to;
    importing::ExportRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--bank" && hasValue)
            bankPath = args[++i];
        else if (arg == "--to" && hasValue)
            to = args[++i];
        else if (arg == "--wrong")
            request.filter.kind = store::ExportFilter::Kind::Wrong;
        else if (arg == "--own")
            request.filter.kind = store::ExportFilter::Kind::Own;
        else if (arg == "--bookmarks")
            request.filter.kind = store::ExportFilter::Kind::Bookmarks;
        else if (arg == "--chapter" && hasValue) {
            request.filter.kind = store::ExportFilter::Kind::Chapter;
            request.filter.chapterPrefix = args[++i];
        } else if (arg == "--in" && hasValue)
            request.filter.chapterPrefix = args[++i];
        else if (arg == "--since" && hasValue)
            request.filter.since = args[++i];
        else if (arg == "--worst" && hasValue) {
            int value = 0;
            const std::string& text = args[++i];
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size()) {
                std::cerr << kUsage;
                return 2;
            }
            request.filter.worstMastery = value;
        } else if (arg == "--answers" && hasValue) {
            const std::string& where = args[++i];
            if (where != "after" && where != "beside") {
                std::cerr << kUsage;
                return 2;
            }
            request.placement = where == "beside" ? importing::AnswerPlacement::BesideEachQuestion
                                                  : importing::AnswerPlacement::AfterPageBreak;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (bankPath.empty() || to.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const std::filesystem::path target(to);
    request.folder = target.has_parent_path() ? target.parent_path() : ".";
    request.stem = target.stem().string();
    request.extension = target.extension().string();
    store::DataModule module(bankPath);
    if (!module.Connected()) {
        std::cerr << bankPath << ": " << module.connectError() << "\n";
        return 1;
    }
    const auto result = importing::exportQuestions(module, request);
    if (!result.saved.ok()) {
        std::cerr << result.saved.error << "\n";
        return 1;
    }
    std::cout << "导出 " << result.questions << " 道题到 " << result.saved.file.string() << "\n";
    return 0;
}

} // namespace tessaro::bank
