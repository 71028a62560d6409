#include "MusicControl.h"

namespace tessaro::ui {

namespace {
std::function<void(const QString&, bool)>& handler() {
    static std::function<void(const QString&, bool)> instance;
    return instance;
}
std::function<bool()>& query() {
    static std::function<bool()> instance;
    return instance;
}
bool& lastAsked() {
    static bool on = false;
    return on;
}
} // namespace

void setMusicHandler(std::function<void(const QString& file, bool on)> newHandler) {
    handler() = std::move(newHandler);
    lastAsked() = false; // a new player plays nothing yet
}

void PlayMusic(const QString& file, bool on) {
    lastAsked() = on;
    if (handler())
        handler()(file, on);
}

bool MusicPlaying() {
    return query() ? query()() : lastAsked();
}

void setMusicQuery(std::function<bool()> newQuery) {
    query() = std::move(newQuery);
}

} // namespace tessaro::ui
