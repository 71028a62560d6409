#pragma once

// A voice for the window tests: it writes down what it is asked to say, and the test decides
// when each text has been spoken.

#include "ui/Speech.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace tessaro::testing {

struct Heard {
    QStringList texts;
    std::function<void()> pending;
    double rate = 0;
    int stops = 0;

    /// Lets the voice finish what it is saying; false when it says nothing.
    bool finish() {
        if (!pending)
            return false;
        auto done = std::exchange(pending, nullptr);
        done();
        return true;
    }
    /// Lets the voice speak to the end of the reading.
    void finishAll() {
        while (finish()) {
        }
    }
};

class RecordingVoice : public ui::SpeechEngine {
public:
    explicit RecordingVoice(Heard& heard) : m_heard(heard) {}
    QString missing() const override { return {}; }
    void say(const QString& text, std::function<void()> done) override {
        m_heard.texts << text;
        m_heard.pending = std::move(done);
    }
    void stop() override {
        ++m_heard.stops;
        m_heard.pending = nullptr;
    }
    void setRate(double rate) override { m_heard.rate = rate; }

private:
    Heard& m_heard;
};

/// Puts the recording voice in the place of the system's for the life of the scope.
class VoiceScope {
public:
    explicit VoiceScope(Heard& heard) {
        ui::setSpeechEngineFactory([&heard] { return std::make_unique<RecordingVoice>(heard); });
    }
    ~VoiceScope() { ui::setSpeechEngineFactory({}); }
    VoiceScope(const VoiceScope&) = delete;
    VoiceScope& operator=(const VoiceScope&) = delete;
};

} // namespace tessaro::testing
