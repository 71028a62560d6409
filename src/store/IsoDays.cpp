#include "IsoDays.h"

#include <charconv>
#include <cstdio>

namespace tessaro::store {

std::optional<std::chrono::sys_days> parseIsoDay(std::string_view text) {
    // Dates are stored with or without a time after them.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0;
    unsigned month = 0, day = 0;
    auto number = [&](std::size_t at, std::size_t length, auto& out) {
        const auto* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + length, out);
        return ec == std::errc() && end == first + length;
    };
    if (!number(0, 4, year) || !number(5, 2, month) || !number(8, 2, day))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

std::optional<int> daysBetween(std::string_view fromIso, std::string_view toIso) {
    const auto from = parseIsoDay(fromIso);
    const auto to = parseIsoDay(toIso);
    if (!from || !to)
        return std::nullopt;
    return static_cast<int>((*to - *from).count());
}

std::string addDays(const std::string& isoDay, int days) {
    const auto day = isoDay.size() == 10 ? parseIsoDay(isoDay) : std::nullopt;
    if (!day)
        return {};
    const std::chrono::year_month_day moved{*day + std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(moved.year()),
                  static_cast<unsigned>(moved.month()), static_cast<unsigned>(moved.day()));
    return text;
}

} // namespace tessaro::store
