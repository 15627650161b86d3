// Balance-lab result files: any text. Every line that is accepted must write
// back as the same result, and that line must read back as it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/desktop/lab/LabResultFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LabResultFile::Contents contents;
    std::string error;
    if (!LabResultFile::parseText(text, contents, error)) return 0;
    for (const LabResult& r : contents.results) {
        std::string line = LabResultFile::line(r);
        LabResult back;
        std::string why;
        if (!LabResultFile::parseLine(std::string_view(line).substr(0, line.size() - 1), back,
                                      why) ||
            !(back == r))
            std::abort();
    }
    return 0;
}
