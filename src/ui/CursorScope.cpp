#include "CursorScope.h"

#include <QApplication>

namespace tessaro::ui {

CursorScope::CursorScope(bool busy) : m_busy(busy) {
    if (m_busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorScope::~CursorScope() {
    release();
}

void CursorScope::release() {
    if (m_busy)
        QApplication::restoreOverrideCursor();
    m_busy = false;
}

} // namespace tessaro::ui
