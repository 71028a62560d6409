#pragma once

#include <string>
#include <vector>

namespace tessaro::bank {

/// tessaro-bank import FILE --bank BANK [--chapter CODE] [--dry-run] [--add-duplicates]
int importCommand(const std::vector<std::string>& args);

/// tessaro-bank export --bank BANK --to FILE [--wrong | --chapter CODE | --own] [--in CODE]
///   [--since DAY] [--worst N] [--answers after|beside]
int exportCommand(const std::vector<std::string>& args);

} // namespace tessaro::bank
