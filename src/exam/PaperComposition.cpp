#include "PaperComposition.h"

#include "store/DataModule.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tessaro::exam {

namespace {

const std::array<PaperComposition, 5>& compositions() {
    static const std::array<PaperComposition, 5> kinds = {{
        {1, {"3"}, {{61, 50, "3"}, {66, 30, "3"}}, "综合知识模拟试卷"},
        {2, {"4"}, {{61, 0, "4"}, {66, 0, "4"}, {71, 6, "4"}}, "案例分析模拟试卷"},
        // Kind 3 draws from subject 3 only, the chapters its draws name.
        {3, {"3"}, {{11, 60, "3"}, {14, 35, "3"}}, "专业知识模拟试卷"},
        {4,
         {"10", "11", "05", "08", "07", "04"},
         {{70, 2, "10"}, {70, 2, "11"}, {70, 2, "05"}, {70, 1, "08"}, {70, 2, "07"}, {70, 1, "04"}},
         "法规专项模拟试卷"},
        {5, {"05"}, {{64, 6, "05"}}, "实务专项模拟试卷"},
    }};
    return kinds;
}

} // namespace

std::vector<PaperDraw> PaperComposition::drawsFor(int typeCode) const {
    std::vector<PaperDraw> out;
    for (const PaperDraw& draw : draws)
        if (draw.typeCode == typeCode)
            out.push_back(draw);
    return out;
}

const PaperComposition& PaperComposition::of(int kind) {
    if (kind < 1 || kind > 5)
        throw std::invalid_argument("paper kind out of range: " + std::to_string(kind));
    return compositions()[kind - 1];
}

std::optional<int>
PaperComposition::kindOfContents(const std::vector<std::pair<int, std::string>>& contents) {
    if (contents.empty())
        return std::nullopt;
    for (int kind = 1; kind <= 5; ++kind) {
        const auto& draws = of(kind).draws;
        const bool fits = std::all_of(contents.begin(), contents.end(), [&](const auto& item) {
            return std::any_of(draws.begin(), draws.end(), [&](const PaperDraw& draw) {
                return draw.typeCode == item.first && item.second.starts_with(draw.chapterPrefix);
            });
        });
        if (fits)
            return kind;
    }
    return std::nullopt;
}

std::string paperKindTitle(store::DataModule& module, int kind) {
    const std::string stored = module.settings().text(store::Setting::PaperTitle, kind);
    return !stored.empty() ? stored : PaperComposition::of(kind).fallbackTitle;
}

} // namespace tessaro::exam
