#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessaro::importing {

/// True when the bytes are well-formed UTF-8.
bool isUtf8(std::string_view bytes);

/// The text of a file as UTF-8: a UTF-8 byte-order mark is dropped, UTF-8 is kept, anything
/// else is read as GB18030. Nothing when it is neither. Line ends become "\n".
std::optional<std::string> decodeText(std::string_view bytes);

/// GB18030 bytes as UTF-8; nothing when they are not GB18030.
std::optional<std::string> fromGb18030(std::string_view bytes);
/// UTF-8 text as GB18030.
std::optional<std::string> toGb18030(std::string_view utf8);

/// Leading and trailing blanks (ASCII white space, the ideographic space) removed.
std::string trim(std::string_view text);

} // namespace tessaro::importing
