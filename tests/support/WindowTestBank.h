#pragma once

#include "GuiTestKit.h"
#include "TempBank.h"
#include "store/Clock.h"
#include "ui/AppContext.h"

#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>

namespace tessaro::testing {

/// What a window test sets up for each test function and takes down after it: the clock on
/// 2026-05-20 (unless the test runs on real time), a bank in a temporary folder (empty, or a
/// copy of copyOf) opened through the data module, the context windows are handed (assets at
/// appDir, the "1024" layout, paper kind 1, no answer times: 600 ms per gauge tick), and the
/// message windows answered, their texts kept in messages.
class WindowTestBank {
public:
    enum class Time { Fixed, Real };

    WindowTestBank(const std::string& tag, const std::filesystem::path& copyOf,
                   const std::filesystem::path& appDir, Time time = Time::Fixed);

    store::DataModule& module() { return m_bank.module(); }
    /// The windows' context; tests change it (screen mode, paper kind) before opening a window.
    ui::AppContext& context() { return m_context; }
    store::Database& db() { return m_bank.db(); }
    TempBank& bank() { return m_bank; }
    /// The fixed clock; only with Time::Fixed.
    store::ManualClock& clock() { return *m_clock; }

    QStringList messages;

private:
    std::unique_ptr<store::ManualClock> m_clock;
    std::unique_ptr<store::ScopedClock> m_clockScope;
    TempBank m_bank;
    ui::AppContext m_context;
    MessageHooks m_hooks{messages};
};

} // namespace tessaro::testing
