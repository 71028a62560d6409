#include "DocxSink.h"

#include "DocxPackage.h"

namespace tessaro::exporting {

std::string DocxSink::write(const std::filesystem::path& file) {
    std::string body = m_body.finish();
    return DocxPackage(m_title, std::move(body), m_body.media()).write(file);
}

} // namespace tessaro::exporting
