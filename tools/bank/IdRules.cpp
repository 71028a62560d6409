#include "IdRules.h"

#include <cstdio>

namespace tessaro::bank::ids {

namespace {

std::string digits(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}

} // namespace

std::string questionId(std::string_view chapter, int n) {
    return "Q" + std::string(chapter) + digits(n, 4);
}

std::string groupId(std::string_view chapter, int n) {
    std::string id = "G" + std::string(chapter);
    id.resize(kGroupIdLength - 3, '0');
    return id + digits(n, 3);
}

std::string memberId(std::string_view group, int n) {
    return std::string(group) + "-" + digits(n, 2);
}

std::string pointId(std::string_view section, int n) {
    return std::string(section) + digits(n, 3);
}

} // namespace tessaro::bank::ids
