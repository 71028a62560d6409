#include "Speech.h"

#ifdef TESSARO_HAVE_SPEECH
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>
#endif

namespace tessaro::ui {

namespace {

std::function<std::unique_ptr<SpeechEngine>()>& factory() {
    static std::function<std::unique_ptr<SpeechEngine>()> replaced;
    return replaced;
}

class NoVoice : public SpeechEngine {
public:
    QString missing() const override { return speechMissingText(); }
    void say(const QString&, std::function<void()>) override {}
    void stop() override {}
    void setRate(double) override {}
};

#ifdef TESSARO_HAVE_SPEECH
// Qt's speech through speech-dispatcher; the Chinese voice where one is installed.
class SystemVoice : public SpeechEngine {
public:
    SystemVoice() {
        if (QTextToSpeech::availableEngines().contains("speechd"))
            m_speech = std::make_unique<QTextToSpeech>("speechd");
        else if (!QTextToSpeech::availableEngines().isEmpty())
            m_speech = std::make_unique<QTextToSpeech>();
        if (!m_speech)
            return;
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        if (m_speech->availableLocales().contains(chinese))
            m_speech->setLocale(chinese);
        QObject::connect(m_speech.get(), &QTextToSpeech::stateChanged, m_speech.get(),
                         [this](QTextToSpeech::State state) {
                             if (state != QTextToSpeech::Ready || !m_done)
                                 return;
                             auto done = std::exchange(m_done, nullptr);
                             done();
                         });
    }
    QString missing() const override {
        if (!m_speech || m_speech->state() == QTextToSpeech::Error)
            return speechMissingText();
        return {};
    }
    void say(const QString& text, std::function<void()> done) override {
        m_done = std::move(done);
        m_speech->say(text);
    }
    void stop() override {
        m_done = nullptr;
        if (m_speech)
            m_speech->stop();
    }
    void setRate(double rate) override {
        if (m_speech)
            m_speech->setRate(rate);
    }

private:
    std::unique_ptr<QTextToSpeech> m_speech;
    std::function<void()> m_done;
};
#endif

} // namespace

QString speechMissingText() {
    return "本机没有可用的朗读引擎。请安装语音合成软件包后重新启动本程序：\n"
           "sudo apt install speech-dispatcher speech-dispatcher-espeak-ng espeak-ng "
           "qt6-speech-speechd-plugin";
}

std::unique_ptr<SpeechEngine> makeSpeechEngine() {
    if (factory())
        return factory()();
#ifdef TESSARO_HAVE_SPEECH
    return std::make_unique<SystemVoice>();
#else
    return std::make_unique<NoVoice>();
#endif
}

void setSpeechEngineFactory(std::function<std::unique_ptr<SpeechEngine>()> replacement) {
    factory() = std::move(replacement);
}

Reader::Reader(QObject* parent) : QObject(parent) {}

Reader::~Reader() {
    if (m_engine)
        m_engine->stop();
}

QString Reader::missing() {
    if (!m_engine)
        m_engine = makeSpeechEngine();
    return m_engine->missing();
}

void Reader::start(const QStringList& texts, double rate) {
    if (!missing().isEmpty())
        return;
    m_engine->stop();
    m_texts = texts;
    m_engine->setRate(rate);
    const bool was = reading();
    m_next = 0;
    if (!was)
        emit readingChanged(true);
    speakNext();
}

void Reader::stop() {
    if (!reading())
        return;
    ++m_run;
    m_next = -1;
    if (m_engine)
        m_engine->stop();
    emit readingChanged(false);
}

void Reader::speakNext() {
    if (m_next < 0)
        return;
    if (m_next >= m_texts.size()) {
        m_next = -1;
        emit readingChanged(false);
        return;
    }
    const int run = ++m_run;
    const QString text = m_texts.at(m_next++);
    m_engine->say(text, [this, run] {
        // A voice that finishes an utterance of a reading already stopped is not heard.
        if (run == m_run)
            speakNext();
    });
}

} // namespace tessaro::ui
