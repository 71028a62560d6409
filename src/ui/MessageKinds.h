#pragma once

// The choices of the program's message dialog, as plain values: sessions without a window put
// them in the notices they hand to their windows.

namespace tessaro::ui {

/// Which buttons the message dialog shows; they answer 1, 2 and 3 from left to right.
enum class MsgButtons {
    OkCancel = 0, ///< 确定 (1), 取消 (2) — or 确定, 作废 in the exam mode
    Ok = 1,       ///< one 确定, answering 3
    ThreeWay = 2, ///< 确定 (1), 取消/作废 (2), 确定/取消 (3)
    OkNarrow = 3  ///< one 确定 (1) on a narrow dialog
};

/// The icon page of the message dialog.
enum class MsgPage { Info = 0, Warning = 1, Error = 2 };

/// The captions of the buttons: plain, or the hand-in question's 确定 / 作废 / 取消.
enum class MsgMode { Plain, Exam };

} // namespace tessaro::ui
