#include "ChartState.h"

namespace tessaro::planning {

int ChartState::page() const {
    switch (m_kind) {
    case ChartKind::Frequency:
        return 0;
    case ChartKind::Distribution:
        return 1;
    case ChartKind::Progress:
        return 2;
    }
    return 0;
}

void ChartState::choose(ChartKind kind) {
    m_kind = kind;
    m_options = ChartOptions{};
}

} // namespace tessaro::planning
