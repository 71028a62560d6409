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
QString& lastFile() {
    static QString file;
    return file;
}
} // namespace

void setMusicHandler(std::function<void(const QString& file, bool on)> newHandler) {
    handler() = std::move(newHandler);
    lastAsked() = false; // a new player plays nothing yet
    lastFile().clear();
}

void PlayMusic(const QString& file, bool on) {
    lastAsked() = on;
    lastFile() = file;
    if (handler())
        handler()(file, on);
}

bool MusicPlaying() {
    return query() ? query()() : lastAsked();
}

QString MusicFile() {
    return lastFile();
}

void setMusicQuery(std::function<bool()> newQuery) {
    query() = std::move(newQuery);
}

} // namespace tessaro::ui
