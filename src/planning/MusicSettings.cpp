#include "MusicSettings.h"

#include "store/Text.h"

#include <algorithm>

namespace tessaro::planning {

const std::vector<std::string>& MusicSettings::tunes() {
    static const std::vector<std::string> list{"乐曲01", "乐曲02", "乐曲03",
                                               "乐曲04", "乐曲05", "乐曲06"};
    return list;
}

std::filesystem::path MusicSettings::tuneFile(const std::filesystem::path& appDir,
                                              const std::string& tune) {
    return appDir / "sound" / std::filesystem::u8path(store::trimBlanks(tune) + ".mid");
}

void MusicSettings::open(bool playing, const std::string& playerFile) {
    m_on = playing;
    m_tune.reset();
    m_file = playerFile;
    if (playing && !m_file.empty()) {
        const std::u8string name = std::filesystem::u8path(m_file).stem().u8string();
        const std::string stem(name.begin(), name.end());
        if (std::find(tunes().begin(), tunes().end(), stem) != tunes().end())
            m_tune = stem;
    }
}

void MusicSettings::setSwitch(bool on) {
    m_on = on;
    if (on && !m_tune)
        m_file = tuneFile(m_assetFolder, tunes().front()).string();
    m_play(m_file, on);
}

void MusicSettings::chooseTune(const std::string& tune) {
    if (store::isBlank(tune))
        return;
    m_tune = store::trimBlanks(tune);
    m_file = tuneFile(m_assetFolder, *m_tune).string();
    m_play(m_file, m_on);
}

} // namespace tessaro::planning
