#pragma once

#include "BankOutput.h"
#include "BankSource.h"
#include "SourceResolver.h"

#include <filesystem>

namespace tessaro::bank {

/// Turns a source into a database file. The file is written under a temporary name and put in
/// place only when complete, so a failure leaves no half-written output (and an older file of
/// that name untouched). Throws SourceError for problems in the source.
void buildBank(const BankSource& source, const std::filesystem::path& out,
               BankOutput output = BankOutput::Bank);

/// The same, with the items of chapters that list none made by `items` as each chapter is
/// reached and written at once: memory stays bounded whatever the number of questions.
void buildBank(const BankSource& source, const ChapterItems& items,
               const std::filesystem::path& out, BankOutput output = BankOutput::Bank);

} // namespace tessaro::bank
