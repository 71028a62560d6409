#pragma once

namespace tessaro::ui {

/// Shows the hourglass while a piece of work runs and takes it away again however the work
/// ends; release() takes it away early.
class CursorScope {
public:
    explicit CursorScope(bool busy = true);
    ~CursorScope();
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

    void release();

private:
    bool m_busy;
};

} // namespace tessaro::ui
