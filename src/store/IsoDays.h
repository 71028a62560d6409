#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::store {

/// The day of an ISO date "YYYY-MM-DD" (a time after the date is ignored); nothing when the
/// text is not a real date.
std::optional<std::chrono::sys_days> parseIsoDay(std::string_view text);

/// Whole days from one ISO date to another; nothing when either is not a date.
std::optional<int> daysBetween(std::string_view fromIso, std::string_view toIso);

/// An ISO day moved by a number of days ("2026-12-31" + 1 = "2027-01-01"); empty when the
/// text is not exactly an ISO day.
std::string addDays(const std::string& isoDay, int days);

} // namespace tessaro::store
