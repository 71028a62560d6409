#pragma once

#include <QString>
#include <functional>

namespace tessaro::ui {

/// Plays a background tune (on) or stops the music (off) through the main window, so that the
/// settings window can reach the music without knowing the main window.
void PlayMusic(const QString& file, bool on);

/// The main window installs its player here.
void setMusicHandler(std::function<void(const QString& file, bool on)> handler);

/// Whether background music is playing: what the installed query says, else whether the last
/// PlayMusic asked for music.
bool MusicPlaying();
/// The tune of the last PlayMusic, on or off; empty before the first.
QString MusicFile();
/// The main window tells here whether its player is playing.
void setMusicQuery(std::function<bool()> query);

} // namespace tessaro::ui
