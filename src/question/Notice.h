#pragma once

#include "ui/MessageKinds.h"

#include <string>

namespace tessaro::question {

/// A message a question window shows through its message dialog.
struct Notice {
    std::string title;
    std::string text;
    ui::MsgButtons buttons = ui::MsgButtons::Ok;
    ui::MsgPage page = ui::MsgPage::Warning;
    ui::MsgMode mode = ui::MsgMode::Plain;
};

} // namespace tessaro::question
