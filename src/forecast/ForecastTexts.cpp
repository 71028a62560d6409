#include "ForecastTexts.h"

#include <cmath>
#include <cstdio>

namespace tessaro::forecast::texts {

namespace {

std::string oneDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

} // namespace

std::string score(const KindForecast& forecast) {
    return "预计得分 " + oneDecimal(forecast.expected) + " 分（满分 " +
           std::to_string(forecast.paperMarks) + " 分）";
}

std::string interval(const KindForecast& forecast) {
    return "九成把握在 " + std::to_string(forecast.low) + " ～ " + std::to_string(forecast.high) +
           " 分之间";
}

std::string pass(const KindForecast& forecast) {
    return "达到及格线 " + std::to_string(forecast.passMark) + " 分的可能：" +
           percent(forecast.passProbability);
}

std::string basis(const KindForecast& forecast) {
    long long answered = 0;
    for (const WeakChapter& chapter : forecast.weakChapters)
        answered += chapter.answered;
    return "依据本类试卷题库中您做过的 " + std::to_string(answered) +
           " 道题目，近期的答题分量更重。";
}

std::string tooLittleHistory() {
    return "练习记录太少，暂时无法可靠预测本类试卷的得分。请先在相关章节多做一些练习。";
}

std::string percent(double probability) {
    if (probability < 0.005)
        return "<1%";
    if (probability > 0.995)
        return ">99%";
    return std::to_string(static_cast<int>(std::lround(probability * 100))) + "%";
}

std::string homeFigure(const KindForecast& forecast) {
    if (!forecast.enoughHistory)
        return "—";
    return std::to_string(static_cast<int>(std::lround(forecast.expected)));
}

std::string homeLine(const KindForecast& forecast) {
    if (!forecast.enoughHistory)
        return "练习记录太少";
    return std::to_string(forecast.low) + "～" + std::to_string(forecast.high) + " 分 · 及格 " +
           percent(forecast.passProbability);
}

} // namespace tessaro::forecast::texts
