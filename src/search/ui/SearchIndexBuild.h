#pragma once

namespace tessaro::store {
class DataModule;
}

namespace tessaro::search::ui {

/// Builds the bank's search index when the bank has none, showing the progress window while it
/// works. False when it could not be built (the bank is left as it was).
bool ensureSearchIndex(store::DataModule& module);

} // namespace tessaro::search::ui
