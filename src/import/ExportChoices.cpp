#include "ExportChoices.h"

#include "store/IsoDays.h"

namespace tessaro::importing {

namespace {

/// The first wrong answer sets the mastery score to -3 and each later one takes one more off.
int masteryAfterWrongAnswers(int times) {
    return -(times + 2);
}

} // namespace

std::string defaultNameOf(ExportChoices::What what) {
    switch (what) {
    case ExportChoices::What::WrongBook:
        return "错题本";
    case ExportChoices::What::Chapter:
        return "章节试题";
    case ExportChoices::What::Own:
        return "我的试题";
    case ExportChoices::What::Bookmarks:
        return "收藏的试题";
    }
    return "错题本";
}

ExportChoices::Format defaultFormatOf(ExportChoices::What what) {
    return what == ExportChoices::What::WrongBook || what == ExportChoices::What::Bookmarks
               ? ExportChoices::Format::Docx
               : ExportChoices::Format::Xlsx;
}

std::string extensionOf(ExportChoices::Format format) {
    switch (format) {
    case ExportChoices::Format::Docx:
        return ".docx";
    case ExportChoices::Format::Xlsx:
        return ".xlsx";
    case ExportChoices::Format::Csv:
        return ".csv";
    case ExportChoices::Format::Gift:
        return ".gift";
    }
    return ".docx";
}

bool placesAnswers(ExportChoices::Format format) {
    return format == ExportChoices::Format::Docx;
}

std::string problemWith(const ExportChoices& choices) {
    if (choices.what == ExportChoices::What::Chapter && choices.chapter.empty())
        return "请选择要导出的章节。";
    if (choices.since && !store::parseIsoDay(*choices.since))
        return "日期应写作 2027-06-01 这样的形式。";
    if (choices.wrongTimes < 1)
        return "答错次数至少是 1 次。";
    if (choices.name.find_first_not_of(" \t") == std::string::npos)
        return "请填写文件名。";
    if (choices.folder.empty())
        return "请选择保存文件的文件夹。";
    return {};
}

ExportRequest requestFor(const ExportChoices& choices) {
    ExportRequest request;
    switch (choices.what) {
    case ExportChoices::What::WrongBook:
        request.filter.kind = store::ExportFilter::Kind::Wrong;
        if (choices.wrongTimes > 1)
            request.filter.worstMastery = masteryAfterWrongAnswers(choices.wrongTimes);
        request.filter.since = choices.since.value_or("");
        break;
    case ExportChoices::What::Chapter:
        request.filter.kind = store::ExportFilter::Kind::Chapter;
        break;
    case ExportChoices::What::Own:
        request.filter.kind = store::ExportFilter::Kind::Own;
        break;
    case ExportChoices::What::Bookmarks:
        request.filter.kind = store::ExportFilter::Kind::Bookmarks;
        break;
    }
    request.filter.chapterPrefix = choices.chapter;
    request.folder = choices.folder;
    request.stem = choices.name;
    request.extension = extensionOf(choices.format);
    request.placement = choices.placement;
    return request;
}

} // namespace tessaro::importing
