#include "MusicSettings.h"

#include "store/SharedValues.h"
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

void MusicSettings::open(bool playing) {
    m_on = playing;
    m_tune.reset();
    const std::string& file = store::shared().MusicFile;
    if (playing && !file.empty()) {
        const std::u8string name = std::filesystem::u8path(file).stem().u8string();
        const std::string stem(name.begin(), name.end());
        if (std::find(tunes().begin(), tunes().end(), stem) != tunes().end())
            m_tune = stem;
    }
}

void MusicSettings::setSwitch(bool on) {
    m_on = on;
    auto& values = store::shared();
    if (on) {
        if (!m_tune)
            values.MusicFile = tuneFile(m_assetFolder, tunes().front()).string();
        m_play(values.MusicFile, true);
    } else {
        m_play(values.MusicFile, false);
    }
}

void MusicSettings::chooseTune(const std::string& tune) {
    if (store::isBlank(tune))
        return;
    m_tune = store::trimBlanks(tune);
    auto& values = store::shared();
    values.MusicFile = tuneFile(m_assetFolder, *m_tune).string();
    m_play(values.MusicFile, m_on);
}

} // namespace tessaro::planning
