// Fuzz target for the Xlsx reader: any input reads without crashing, every question it
// accepts can be written, and every refusal names a line.
#include "FuzzCheck.h"
#include "import/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessaro::importing::fuzz::check(
        tessaro::importing::readXlsx(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
