#pragma once

#include "ui/MessageKinds.h"

#include <string>

namespace tessaro::question {

/// A message a question window shows through its message dialog.
struct Notice {
    std::string title;
    std::string text;
    tessaro::ui::MsgButtons buttons = tessaro::ui::MsgButtons::Ok;
    tessaro::ui::MsgPage page = tessaro::ui::MsgPage::Warning;
    tessaro::ui::MsgMode mode = tessaro::ui::MsgMode::Plain;
};

} // namespace tessaro::question
