#pragma once

// What every benchmark of windows shares: an offscreen application with the program's look and
// the shipped assets, and its bank built before the first measurement.
#include "SideBySide.h"
#include "ui/AppContext.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/SystemMessage.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace tessaro::bench {

/// The context the benchmarks hand their windows, as the main window would: the shipped assets,
/// the "1024" layout, paper kind 1.
inline ui::AppContext& context() {
    static ui::AppContext shared;
    return shared;
}

/// A message a window shows during the benchmarks is printed and answered at once (its first
/// button, OK), so that no figure waits for a person.
inline void answerMessages() {
    ui::setMsgDlgHook([](ui::MessageDialog& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        std::fprintf(stderr, "message: %s\n", qPrintable(texts.join(" | ")));
        return 1;
    });
    ui::setSystemMessageHook([](const ui::SystemMessageCall& call) {
        std::fprintf(stderr, "message: %s\n", qPrintable(call.text));
        return QMessageBox::Ok;
    });
}

/// Runs the registered benchmarks offscreen; prepare runs first (building the bank), so that its
/// cost stays out of the figures.
template <typename Prepare>
int runUiBenchmarks(int argc, char** argv, const char* shareDir, Prepare prepare) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::look::apply(app);
    context().assetFolder = shareDir;
    answerMessages();
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// The figure of opening a window: each round makes it (make may load it, too), shows it and
/// lets it draw; closing it stays out of the figure.
template <typename Make> void measureShowing(benchmark::State& state, Make make) {
    for (auto _ : state) {
        auto window = make();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        window->close();
        state.ResumeTiming();
    }
}

/// The plain dialog windows are measured beside: a list of 50 rows and a button, nothing of the
/// program's own.
inline std::unique_ptr<QDialog> referenceDialog() {
    auto dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    auto* list = new QListWidget(dialog.get());
    for (int row = 1; row <= 50; ++row)
        list->addItem(QString("第 %1 行").arg(row));
    layout->addWidget(list);
    layout->addWidget(new QPushButton("关闭", dialog.get()));
    dialog->resize(600, 450);
    return dialog;
}

/// Shows a window and lets it draw: the end of every figure of opening one.
inline void showPainted(QWidget& window) {
    window.show();
    QApplication::processEvents();
}

/// Opening a window until painted (make builds and loads it), timed in turns with the plain
/// reference dialog in each round: counters window_us, reference_us and their ratio. Closing
/// either stays out of the figures.
template <typename Make> void measureBesideReference(benchmark::State& state, Make make) {
    SideBySide sides;
    for (auto _ : state) {
        decltype(make()) window;
        std::unique_ptr<QDialog> reference;
        sides.run(
            [&] {
                window = make();
                showPainted(*window);
            },
            [&] {
                reference = referenceDialog();
                showPainted(*reference);
            });
        state.PauseTiming();
        window->close();
        reference->close();
        window.reset();
        reference.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    sides.report(state, "window", "reference");
}

/// Figures of a span that begins inside a window's own work (a run closing, a paper drawn), each
/// round beside the plain reference dialog opened and painted right after it.
class BesideReference {
public:
    using Clock = std::chrono::steady_clock;

    /// One round: the window's span, then the reference dialog's.
    void add(Clock::time_point start, Clock::time_point end) {
        m_window += micros(start, end);
        const auto opened = Clock::now();
        auto dialog = referenceDialog();
        showPainted(*dialog);
        m_reference += micros(opened, Clock::now());
    }

    /// Counters `<name>_us` and reference_us (per round) and their ratio.
    void report(benchmark::State& state, const std::string& name) const {
        const auto perRound = benchmark::Counter::kAvgIterations;
        state.counters[name + "_us"] = benchmark::Counter(m_window, perRound);
        state.counters["reference_us"] = benchmark::Counter(m_reference, perRound);
        state.counters["ratio"] = m_window / m_reference;
    }

private:
    static double micros(Clock::time_point start, Clock::time_point end) {
        return std::chrono::duration<double, std::micro>(end - start).count();
    }

    double m_window = 0, m_reference = 0;
};

/// The reference shown once, drawn and taken down.
inline void showPlainDialog() {
    auto dialog = referenceDialog();
    showPainted(*dialog);
    dialog->close();
}

} // namespace tessaro::bench
