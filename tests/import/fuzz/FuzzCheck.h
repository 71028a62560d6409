#pragma once

#include "import/ImportItem.h"
#include "import/Importer.h"
#include "import/ItemRules.h"
#include "richtext/RtfWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tessaro::importing::fuzz {

/// What every reader promises, whatever it is given: either the file is refused as a whole
/// (and nothing else is said), or each entry is a question the bank can take or a refusal at a
/// line of the file.
inline void check(const ParseResult& result) {
    if (!result.readable()) {
        if (!result.items.empty() || !result.refusals.empty()) {
            std::fprintf(stderr, "a refused file still gave entries\n");
            std::abort();
        }
        return;
    }
    for (const auto& item : result.items) {
        if (!problemOf(item).empty() || item.line < 1) {
            std::fprintf(stderr, "accepted a question it must refuse: %s\n",
                         problemOf(item).c_str());
            std::abort();
        }
        std::size_t size = richtext::writeRtf(item.stem).size();
        for (const auto& option : item.options)
            size += richtext::writeRtf(option).size();
        volatile std::size_t sink = size;
        (void)sink;
    }
    for (const auto& refusal : result.refusals)
        if (refusal.line < 1 || refusal.reason.empty()) {
            std::fprintf(stderr, "a refusal without a line or a reason\n");
            std::abort();
        }
}

} // namespace tessaro::importing::fuzz
