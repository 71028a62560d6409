#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tessaro::store {

/// Every named setting the bank keeps. Read and written through SettingsStore only.
enum class Setting {
    ProductName,            ///< the bank's product, shown on the home screen
    PaperTitle,             ///< one per paper kind: the kind's name on the home screen
    PassMark,               ///< one per paper kind: its own pass mark once set
    VolumeLevel,            ///< output volume 1..16
    LookChoice,             ///< light, dark or the desktop's look
    SpeechRate,             ///< reading speed in steps, 0 the engine's normal speed
    QuestionZoom,           ///< the question text's zoom in per cent
    ReciteMode,             ///< the navigator's recite switch
    UpgradeFolder,          ///< where the last update file was picked
    ReviewRetention,        ///< the review schedule's desired retention
    ReviewMaxInterval,      ///< the review schedule's longest interval in days
    ReviewParameters,       ///< the memory model's parameters, comma separated
    ReviewParametersBefore, ///< the parameters before the last fit, for its undo
    ReviewFitReviews,       ///< how many reviews the last fit saw
};

/// How a setting's value is stored as text.
enum class SettingType {
    Text,    ///< as it is
    Integer, ///< decimal digits with an optional sign
    Real,    ///< a decimal number
    Flag,    ///< "1" on, "0" off
};

/// One row of the table of settings.
struct SettingDefinition {
    Setting key;
    std::string_view name; ///< the stored name; a per-kind setting adds the paper kind to it
    SettingType type;
    std::string_view fallback; ///< the value while none (or none of the type) is stored
    bool perPaperKind = false;
};

/// Every setting, in the order of the enum.
std::span<const SettingDefinition> settingTable();
const SettingDefinition& definitionOf(Setting key);
/// The stored name of a setting; per-kind settings end in the paper kind.
std::string settingName(Setting key, int paperKind = 0);

} // namespace tessaro::store
