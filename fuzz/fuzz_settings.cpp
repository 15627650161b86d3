// Desktop settings file: any text parses to usable settings, and what is
// written from them reads back to the same settings without a problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/desktop/settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    DesktopSettings settings = SettingsFile::parse(text, problems);
    if (settings.musicVolume < 0 || settings.musicVolume > DesktopSettings::VOLUME_MAX ||
        settings.soundVolume < 0 || settings.soundVolume > DesktopSettings::VOLUME_MAX)
        std::abort();
    std::vector<std::string> again;
    if (!(SettingsFile::parse(SettingsFile::format(settings), again) == settings) || !again.empty())
        std::abort();
    return 0;
}
