#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaro::planning {

/// The background-music half of the settings window: an on/off switch and a tune list. The
/// choice lasts for the run only: the player keeps the tune it was last given, and the window
/// hands it in when it opens. Playing goes through the play function the window hands in (the
/// main window's PlayMusic).
class MusicSettings {
public:
    using Play = std::function<void(const std::string& file, bool on)>;

    /// The tunes are looked for in sound/ below the asset folder.
    MusicSettings(Play play, std::filesystem::path assetFolder)
        : m_play(std::move(play)), m_assetFolder(std::move(assetFolder)) {}

    /// The tune list "乐曲01" .. "乐曲06".
    static const std::vector<std::string>& tunes();
    /// The file of a tune: sound/<tune>.mid below the program folder.
    static std::filesystem::path tuneFile(const std::filesystem::path& appDir,
                                          const std::string& tune);

    /// The window opens showing what is heard: the switch On and the tune of the player's file
    /// while music plays, else Off and no tune. Opening plays nothing.
    void open(bool playing, const std::string& playerFile);
    bool switchedOn() const { return m_on; }
    const std::optional<std::string>& tune() const { return m_tune; }
    /// The tune file last handed to the play function (the player's file until then).
    const std::string& file() const { return m_file; }

    /// On plays the chosen tune, or the first one when none is chosen; Off stops the music.
    void setSwitch(bool on);
    /// Chooses a tune; it starts at once when the switch is On.
    void chooseTune(const std::string& tune);

private:
    Play m_play;
    std::filesystem::path m_assetFolder;
    std::string m_file;
    bool m_on = true;
    std::optional<std::string> m_tune;
};

} // namespace tessaro::planning
