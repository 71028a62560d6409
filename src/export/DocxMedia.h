#pragma once

#include "richtext/Picture.h"

#include <memory>
#include <string>

namespace tessaro::exporting {

/// A picture the document body refers to, stored as its own part of the package.
struct DocxMedia {
    std::string relationId;  ///< "rIdImage1", …
    std::string partName;    ///< below word/: "media/image1.png"
    std::string contentType; ///< "image/png" or "image/jpeg"
    std::shared_ptr<const richtext::Picture> picture;
};

} // namespace tessaro::exporting
