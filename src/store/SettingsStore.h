#pragma once

#include "Setting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::store {

class Database;
class Statement;

/// The bank's named settings (tab_setting), typed by the table of settings; the only code that
/// names that table. A value that is missing, or not of its setting's type, reads as the
/// setting's fallback. Per-kind settings take the paper kind; the others ignore it.
class SettingsStore {
public:
    explicit SettingsStore(Database& db);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::string text(Setting key, int paperKind = 0);
    int integer(Setting key, int paperKind = 0);
    double real(Setting key, int paperKind = 0);
    bool flag(Setting key, int paperKind = 0);

    /// The stored value as its type, nothing when none of the type is stored.
    std::optional<std::string> storedText(Setting key, int paperKind = 0);
    std::optional<int> storedInteger(Setting key, int paperKind = 0);
    std::optional<double> storedReal(Setting key, int paperKind = 0);

    /// Each writes one row; a failed write throws DbError.
    void setText(Setting key, std::string_view value, int paperKind = 0);
    void setInteger(Setting key, int value, int paperKind = 0);
    /// Stored with four significant digits.
    void setReal(Setting key, double value, int paperKind = 0);
    void setFlag(Setting key, bool on, int paperKind = 0);

    using Listener = std::function<void(Setting key, int paperKind)>;
    /// Called after each change written through this store, for as long as the returned handle
    /// is kept.
    using Watch = std::shared_ptr<Listener>;
    [[nodiscard]] Watch watch(Listener listener);

private:
    std::optional<std::string> stored(Setting key, SettingType type, int paperKind);
    void write(Setting key, SettingType type, std::string_view value, int paperKind);
    Statement& statement(std::unique_ptr<Statement>& slot, const char* sql);

    Database& m_db;
    std::unique_ptr<Statement> m_read;
    std::unique_ptr<Statement> m_write;
    std::vector<std::weak_ptr<Listener>> m_listeners;
};

/// Text in the form of its setting type: whether it reads as an integer, a number or a flag.
bool fitsSettingType(SettingType type, std::string_view text);

} // namespace tessaro::store
