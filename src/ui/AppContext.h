#pragma once

#include "store/AnswerTimeTable.h"

#include <filesystem>

namespace tessaro::ui {

/// The layout class every window chooses its size by, fixed from the screen at start.
enum class ScreenMode { Compact800, Full1024 };

/// What the main window knows of the run and hands to every window it opens, which hands it on
/// to the windows it opens in turn. The main window owns it and alone changes it.
struct AppContext {
    /// Folder holding pic/, sound/, htm/ and the shipped bank.
    std::filesystem::path assetFolder;
    ScreenMode screenMode = ScreenMode::Full1024;
    /// The paper kind 1..5 the learner sat last (1 until then).
    int paperKind = 1;
    /// The answer times of that paper kind's question types.
    store::AnswerTimeTable answerTimes;

    /// True for the small ("800") layout every window has besides its large one.
    bool compact() const { return screenMode == ScreenMode::Compact800; }
};

} // namespace tessaro::ui
