#include "Setting.h"

#include <array>
#include <stdexcept>

namespace tessaro::store {

namespace {

using enum Setting;
using enum SettingType;

constexpr std::array kTable{
    SettingDefinition{ProductName, "ProductName", Text, ""},
    SettingDefinition{PaperTitle, "PaperTitle", Text, "", true},
    SettingDefinition{PassMark, "LeastMark", Integer, "0", true},
    SettingDefinition{VolumeLevel, "VolumeLevel", Integer, "12"},
    SettingDefinition{LookChoice, "LookChoice", Text, "light"},
    SettingDefinition{SpeechRate, "SpeechRate", Integer, "0"},
    SettingDefinition{QuestionZoom, "QuestionZoom", Integer, "100"},
    SettingDefinition{ReciteMode, "ReciteMode", Flag, "0"},
    SettingDefinition{UpgradeFolder, "UpgradeFolder", Text, ""},
    SettingDefinition{ReviewRetention, "ReviewRetention", Real, "0.9"},
    SettingDefinition{ReviewMaxInterval, "ReviewMaxInterval", Integer, "365"},
    SettingDefinition{ReviewParameters, "ReviewParameters", Text, ""},
    SettingDefinition{ReviewParametersBefore, "ReviewParametersBefore", Text, ""},
    SettingDefinition{ReviewFitReviews, "ReviewFitReviews", Integer, "0"},
};

constexpr bool inEnumOrder() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].key) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(), "the table lists the settings in the order of the enum");

} // namespace

std::span<const SettingDefinition> settingTable() {
    return kTable;
}

const SettingDefinition& definitionOf(Setting key) {
    return kTable.at(static_cast<std::size_t>(key));
}

std::string settingName(Setting key, int paperKind) {
    const SettingDefinition& row = definitionOf(key);
    std::string name(row.name);
    if (row.perPaperKind)
        name += std::to_string(paperKind);
    return name;
}

} // namespace tessaro::store
