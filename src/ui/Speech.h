#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tessaro::ui {

/// A voice that speaks one text at a time. The program's reader speaks through this, so tests
/// put a recording voice in the place of the system's speech engine.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    /// Empty when the voice can speak; otherwise, in Chinese, what the learner has to install.
    virtual QString missing() const = 0;
    /// Speaks the text and calls done once it has been spoken (not after stop()).
    virtual void say(const QString& text, std::function<void()> done) = 0;
    virtual void stop() = 0;
    /// -1.0 (slowest) to 1.0 (fastest), 0 the voice's normal speed.
    virtual void setRate(double rate) = 0;
};

/// The system's voice (speech-dispatcher with espeak-ng's Mandarin), or what tests set.
std::unique_ptr<SpeechEngine> makeSpeechEngine();
/// Tests replace the voice; an empty function restores the system's.
void setSpeechEngineFactory(std::function<std::unique_ptr<SpeechEngine>()> factory);

/// What the learner is told when no voice can speak.
QString speechMissingText();

/// Reads a sequence of texts aloud, one after the other, until the end or stop().
class Reader : public QObject {
    Q_OBJECT
public:
    explicit Reader(QObject* parent = nullptr);
    ~Reader() override;

    /// Empty when reading aloud works, else the Chinese advice (the voice is made here).
    QString missing();
    void start(const QStringList& texts, double rate);
    void stop();
    bool reading() const { return m_next >= 0; }

signals:
    void readingChanged(bool reading);

private:
    void speakNext();

    std::unique_ptr<SpeechEngine> m_engine;
    QStringList m_texts;
    int m_next = -1;
    int m_run = 0;
};

} // namespace tessaro::ui
