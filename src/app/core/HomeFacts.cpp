#include "HomeFacts.h"

#include "forecast/ExamForecast.h"
#include "forecast/ForecastTexts.h"
#include "planning/Countdown.h"
#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/PlanSettingsStore.h"
#include "store/ReviewStore.h"
#include "store/SyllabusStore.h"
#include "store/Text.h"

namespace tessaro::app {

std::map<int, std::string> subjectNames(store::DataModule& module) {
    std::map<int, std::string> names = store::SyllabusStore(module).subjectNames();
    for (auto& [subject, name] : names)
        name = store::trimBlanks(name);
    return names;
}

std::optional<HomeForecast> homeForecast(store::DataModule& module) {
    forecast::ExamForecast forecasts(module);
    const auto kind = forecasts.homeKind();
    if (!kind)
        return std::nullopt;
    const forecast::KindForecast forecast = forecasts.forecast(*kind);
    return HomeForecast{*kind, forecasts.kindTitle(*kind), forecast::texts::homeFigure(forecast),
                        forecast::texts::homeLine(forecast)};
}

std::optional<int> daysToExamination(store::DataModule& module) {
    const auto date = store::PlanSettingsStore(module).examDate();
    if (!date)
        return std::nullopt;
    return planning::daysBetween(store::today(), *date);
}

std::int64_t questionsDueForReview(store::DataModule& module) {
    return store::ReviewStore(module).dueCount(store::today());
}

std::string reviewTileDetail(std::int64_t due) {
    return due > 0 ? "今日到期 " + std::to_string(due) + " 题，点此复习" : "今天没有到期的题目";
}

} // namespace tessaro::app
