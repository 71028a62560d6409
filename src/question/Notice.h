#pragma once

#include <string>

namespace tessaro::question {

/// A message a question window shows through its message dialog.
struct Notice {
    std::string title;
    std::string text;
    int buttons = 1;
    int page = 1;
    std::string mode = "NO";
};

} // namespace tessaro::question
