#include "ExitCheck.h"

#include "store/Clock.h"
#include "store/DataModule.h"
#include "store/Durations.h"
#include "store/PlanSettingsStore.h"
#include "store/StudyLogStore.h"

namespace tessaro::app {

ExitVerdict judgeExit(const StudyPlan& plan, const DayWork& work) {
    int measured = 0;
    int target = 0;
    if (plan.planMark == 0) {
        measured = work.answers;
        target = plan.planAmount;
    } else if (plan.planMark == 1) {
        measured = work.minutes;
        target = plan.planTime;
    } else {
        return ExitVerdict::StayOpen;
    }
    if (measured < target)
        return ExitVerdict::AskBelowTarget;
    return measured == target ? ExitVerdict::Congratulate : ExitVerdict::Exceeded;
}

StudyPlan readStudyPlan(store::DataModule& module) {
    StudyPlan plan;
    if (const auto stored = store::PlanSettingsStore(module).studyPlan()) {
        plan.planMark = stored->planMark;
        plan.planAmount = stored->planAmount;
        plan.planTime = stored->planTime;
    }
    return plan;
}

DayWork readTodaysWork(store::DataModule& module) {
    DayWork work;
    if (const auto day = store::StudyLogStore(module).day(store::today())) {
        work.answers = static_cast<int>(day->answers);
        const auto seconds = store::TimeToSeconds(day->studyTime.value_or(""));
        work.minutes = static_cast<int>(seconds.value_or(0) / 60);
    }
    return work;
}

std::string exitMessage(ExitVerdict verdict) {
    switch (verdict) {
    case ExitVerdict::AskBelowTarget:
        return "还未完成今日学习计划，要退出吗？";
    case ExitVerdict::Congratulate:
        return "恭喜完成今日学习计划！";
    case ExitVerdict::Exceeded:
        return "超额完成学习计划，要注意休息呦！";
    case ExitVerdict::StayOpen:
        break;
    }
    return {};
}

} // namespace tessaro::app
