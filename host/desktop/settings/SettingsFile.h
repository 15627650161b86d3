#pragma once

#include <string>
#include <vector>

#include "host/desktop/settings/DesktopSettings.h"

// The settings file: a small INI text with the sections [audio], [window],
// [keys] and [gamepad]. Reading never fails: what cannot be used is reported
// and keeps its default. Writing replaces the file atomically.
class SettingsFile {
public:
    static constexpr std::size_t MAX_SIZE = 64 * 1024;

    // The settings `text` describes; one sentence per line that could not be
    // used (with its line number) in `problems`.
    static DesktopSettings parse(const std::string& text, std::vector<std::string>& problems);
    static std::string format(const DesktopSettings& settings);

    // $XDG_CONFIG_HOME/brawler/settings.ini, else ~/.config/brawler/settings.ini;
    // "" when neither variable names a folder.
    static std::string defaultPath();

    // The settings in `path`; the defaults when it does not exist. `report` is
    // one line for the player when the file was unreadable or partly unusable,
    // else empty.
    static DesktopSettings load(const std::string& path, std::string& report);
    // Creates the folder when needed. False with `why` set on any failure.
    static bool save(const std::string& path, const DesktopSettings& settings, std::string& why);
};
