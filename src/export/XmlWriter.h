#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct _xmlTextWriter;
struct _xmlBuffer;

namespace tessaro::exporting {

/// Writes one XML document into memory through libxml2's writer, which escapes every text and
/// attribute value. Characters XML cannot carry (control characters, broken UTF-8) are dropped
/// or replaced before they reach it, so the output is always well-formed.
class XmlWriter {
public:
    XmlWriter();
    ~XmlWriter();
    XmlWriter(const XmlWriter&) = delete;
    XmlWriter& operator=(const XmlWriter&) = delete;

    void start(const char* element);
    void attribute(const char* name, std::string_view value);
    void attribute(const char* name, std::int64_t value);
    void text(std::string_view value);
    void end();
    /// An element without content: start, attributes given afterwards, end.
    void empty(const char* element, const char* name = nullptr, std::string_view value = {});

    /// Closes every open element and returns the document; throws std::runtime_error when
    /// libxml2 reported a failure on the way.
    std::string finish();

    /// The text with what XML 1.0 cannot carry removed: C0 controls other than tab, line feed
    /// and carriage return, U+FFFE/U+FFFF; invalid UTF-8 becomes U+FFFD.
    static std::string clean(std::string_view text);

private:
    void check(int result);

    _xmlBuffer* m_buffer = nullptr;
    _xmlTextWriter* m_writer = nullptr;
    bool m_failed = false;
};

} // namespace tessaro::exporting
