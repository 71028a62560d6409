#include "SettingsStore.h"

#include "Database.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace tessaro::store {

namespace {

template <typename Number> std::optional<Number> parsed(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void expect(Setting key, SettingType type) {
    if (definitionOf(key).type != type)
        throw std::logic_error("setting " + std::string(definitionOf(key).name) +
                               " read or written as another type");
}

} // namespace

bool fitsSettingType(SettingType type, std::string_view text) {
    switch (type) {
    case SettingType::Text:
        return true;
    case SettingType::Integer:
        return parsed<int>(text).has_value();
    case SettingType::Real:
        return parsed<double>(text).has_value();
    case SettingType::Flag:
        return text == "0" || text == "1";
    }
    return false;
}

SettingsStore::SettingsStore(Database& db) : m_db(db) {}

SettingsStore::~SettingsStore() = default;

Statement& SettingsStore::statement(std::unique_ptr<Statement>& slot, const char* sql) {
    if (!slot)
        slot = std::make_unique<Statement>(m_db, sql);
    slot->reset();
    return *slot;
}

std::optional<std::string> SettingsStore::stored(Setting key, SettingType type, int paperKind) {
    expect(key, type);
    Statement& st = statement(m_read, "select value from tab_setting where name = ?");
    st.bind(1, settingName(key, paperKind));
    auto value = st.step() ? st.optionalText(0) : std::nullopt;
    st.reset();
    if (value && !fitsSettingType(type, *value))
        return std::nullopt;
    return value;
}

void SettingsStore::write(Setting key, SettingType type, std::string_view value, int paperKind) {
    expect(key, type);
    statement(m_write, "insert into tab_setting (name, value) values (?1, ?2) "
                       "on conflict(name) do update set value = excluded.value")
        .bind(1, settingName(key, paperKind))
        .bind(2, value)
        .run();
    std::erase_if(m_listeners, [](const auto& listener) { return listener.expired(); });
    const auto listeners = m_listeners;
    for (const auto& weak : listeners)
        if (const auto listener = weak.lock())
            (*listener)(key, paperKind);
}

std::optional<std::string> SettingsStore::storedText(Setting key, int paperKind) {
    return stored(key, SettingType::Text, paperKind);
}

std::optional<int> SettingsStore::storedInteger(Setting key, int paperKind) {
    const auto text = stored(key, SettingType::Integer, paperKind);
    return text ? parsed<int>(*text) : std::nullopt;
}

std::optional<double> SettingsStore::storedReal(Setting key, int paperKind) {
    const auto text = stored(key, SettingType::Real, paperKind);
    return text ? parsed<double>(*text) : std::nullopt;
}

std::string SettingsStore::text(Setting key, int paperKind) {
    return storedText(key, paperKind).value_or(std::string(definitionOf(key).fallback));
}

int SettingsStore::integer(Setting key, int paperKind) {
    if (const auto value = storedInteger(key, paperKind))
        return *value;
    return *parsed<int>(definitionOf(key).fallback);
}

double SettingsStore::real(Setting key, int paperKind) {
    if (const auto value = storedReal(key, paperKind))
        return *value;
    return *parsed<double>(definitionOf(key).fallback);
}

bool SettingsStore::flag(Setting key, int paperKind) {
    return stored(key, SettingType::Flag, paperKind)
               .value_or(std::string(definitionOf(key).fallback)) == "1";
}

void SettingsStore::setText(Setting key, std::string_view value, int paperKind) {
    write(key, SettingType::Text, value, paperKind);
}

void SettingsStore::setInteger(Setting key, int value, int paperKind) {
    write(key, SettingType::Integer, std::to_string(value), paperKind);
}

void SettingsStore::setReal(Setting key, double value, int paperKind) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    write(key, SettingType::Real, buffer, paperKind);
}

void SettingsStore::setFlag(Setting key, bool on, int paperKind) {
    write(key, SettingType::Flag, on ? "1" : "0", paperKind);
}

SettingsStore::Watch SettingsStore::watch(Listener listener) {
    auto handle = std::make_shared<Listener>(std::move(listener));
    m_listeners.push_back(handle);
    return handle;
}

} // namespace tessaro::store
