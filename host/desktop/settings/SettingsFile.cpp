#include "host/desktop/settings/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/assets/AtomicFile.h"

using engine::BindAction;
using engine::InputBindings;

namespace {

std::string trim(const std::string& s) {
    std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    std::size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A whole decimal number in [lo, hi]; false when it is none.
bool number(const std::string& text, long& out) {
    if (text.empty() || text.size() > 9) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' &&
           (std::isdigit((unsigned char)text[0]) || text[0] == '-');
}

bool flag(const std::string& text, bool& out) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (text == yes) return out = true, true;
    for (const char* no : {"no", "false", "off", "0"})
        if (text == no) return out = false, true;
    return false;
}

// One binding line of [keys] or [gamepad]: "attack", "attack2".
struct BindingEntry {
    int line;
    BindAction action;
    int slot;
    int code;  // NONE: the line leaves the slot empty
};

class Parser {
public:
    Parser(std::vector<std::string>& problems) : problems_(problems) {}

    DesktopSettings run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            line_ = ++number;
            std::string l = trim(raw);
            if (l.empty() || l[0] == '#' || l[0] == ';') continue;
            if (l.front() == '[') {
                section(l);
                continue;
            }
            std::size_t eq = l.find('=');
            if (eq == std::string::npos) {
                problem("not a setting");
                continue;
            }
            entry(trim(l.substr(0, eq)), trim(l.substr(eq + 1)));
        }
        resolveKeys();
        resolveButtons();
        // In the order of the file's lines, however they were found.
        std::stable_sort(found_.begin(), found_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [line, what] : found_) problems_.push_back(std::move(what));
        return out_;
    }

private:
    enum Section { NONE, AUDIO, WINDOW, KEYS, GAMEPAD, UNKNOWN };

    void problem(const std::string& what) {
        found_.emplace_back(line_, "line " + std::to_string(line_) + ": " + what);
    }

    void section(const std::string& l) {
        static const struct {
            const char* name;
            Section section;
        } SECTIONS[] = {
            {"[audio]", AUDIO}, {"[window]", WINDOW}, {"[keys]", KEYS}, {"[gamepad]", GAMEPAD}};
        for (const auto& s : SECTIONS)
            if (l == s.name) {
                section_ = s.section;
                return;
            }
        section_ = UNKNOWN;
        problem("unknown section " + l);
    }

    void entry(const std::string& key, const std::string& value) {
        switch (section_) {
            case NONE:
                problem("\"" + key + "\" is outside any section");
                return;
            case UNKNOWN:
                return;  // said once, at the section
            case AUDIO:
                if (key == "music") return volume(value, "music", out_.musicVolume);
                if (key == "sound") return volume(value, "sound", out_.soundVolume);
                break;
            case WINDOW:
                if (key == "fullscreen") {
                    if (!flag(value, out_.fullscreen)) problem("fullscreen is not yes or no");
                    return;
                }
                if (key == "size") return size(value);
                break;
            case KEYS:
            case GAMEPAD:
                if (binding(key, value)) return;
                break;
        }
        problem("unknown setting \"" + key + "\"");
    }

    void volume(const std::string& value, const char* what, int& out) {
        long v = 0;
        if (!number(value, v)) {
            problem(std::string(what) + " volume \"" + value + "\" is not a number");
        } else if (v < 0 || v > DesktopSettings::VOLUME_MAX) {
            problem(std::string(what) + " volume " + value + " is outside 0 to 100");
            out = v < 0 ? 0 : DesktopSettings::VOLUME_MAX;
        } else {
            out = int(v);
        }
    }

    void size(const std::string& value) {
        std::size_t x = value.find('x');
        long w = 0, h = 0;
        if (x == std::string::npos || !number(value.substr(0, x), w) ||
            !number(value.substr(x + 1), h)) {
            problem("size \"" + value + "\" is not WIDTHxHEIGHT");
        } else if (w < DesktopSettings::MIN_WIDTH || w > DesktopSettings::MAX_WIDTH ||
                   h < DesktopSettings::MIN_HEIGHT || h > DesktopSettings::MAX_HEIGHT) {
            problem("size " + value + " is outside 320x180 to 7680x4320");
        } else {
            out_.windowWidth = int(w);
            out_.windowHeight = int(h);
        }
    }

    // "attack" is the first slot, "attack.2" the second (keys only).
    bool binding(const std::string& key, const std::string& value) {
        int slot = 0;
        BindAction action = InputBindings::actionFromName(key);
        if (action == engine::BIND_ACTION_COUNT && section_ == KEYS && key.size() > 2 &&
            key.compare(key.size() - 2, 2, ".2") == 0) {
            slot = 1;
            action = InputBindings::actionFromName(key.substr(0, key.size() - 2));
        }
        if (action == engine::BIND_ACTION_COUNT) return false;
        int code = InputBindings::NONE;
        if (!value.empty()) {
            code = section_ == KEYS ? InputBindings::keyFromName(value)
                                    : InputBindings::buttonFromName(value);
            if (code == InputBindings::NONE) {
                problem(std::string(section_ == KEYS ? "no key" : "no gamepad button") +
                        " is called \"" + value + "\"");
                return true;
            }
        }
        (section_ == KEYS ? keys_ : buttons_).push_back({line_, action, slot, code});
        return true;
    }

    // The file's keys replace the defaults of the actions it names; a key the
    // file gives twice keeps its first action, and an action left without any
    // key gets back those of its defaults that are free.
    void resolveKeys() {
        InputBindings& b = out_.bindings;
        const InputBindings defaults;
        bool named[engine::BIND_ACTION_COUNT] = {};
        for (const BindingEntry& e : keys_) {
            named[e.action] = true;
            b.clearKey(e.action, e.slot);
        }
        for (const BindingEntry& e : keys_) {
            if (e.code == InputBindings::NONE) continue;
            BindAction holder = b.actionOfKey(e.code);
            if (holder != engine::BIND_ACTION_COUNT && !named[holder])
                for (int s = 0; s < InputBindings::KEY_SLOTS; ++s)
                    if (b.key(holder, s) == e.code) b.clearKey(holder, s);
            std::string why;
            if (!b.bindKey(e.action, e.slot, e.code, why)) {
                line_ = e.line;
                problem(why);
                refillKeys(e.action, defaults);
            }
        }
    }

    void refillKeys(BindAction action, const InputBindings& defaults) {
        InputBindings& b = out_.bindings;
        for (int s = 0; s < InputBindings::KEY_SLOTS; ++s)
            if (b.key(action, s) != InputBindings::NONE) return;
        std::string why;
        for (int s = 0; s < InputBindings::KEY_SLOTS; ++s) {
            int key = defaults.key(action, s);
            if (key != InputBindings::NONE) b.bindKey(action, s, key, why);
        }
    }

    void resolveButtons() {
        InputBindings& b = out_.bindings;
        const InputBindings defaults;
        bool named[engine::BIND_ACTION_COUNT] = {};
        for (const BindingEntry& e : buttons_) {
            named[e.action] = true;
            b.clearButton(e.action);
        }
        for (const BindingEntry& e : buttons_) {
            if (e.code == InputBindings::NONE) continue;
            BindAction holder = b.actionOfButton(e.code);
            if (holder != engine::BIND_ACTION_COUNT && !named[holder]) b.clearButton(holder);
            std::string why;
            if (!b.bindButton(e.action, e.code, why)) {
                line_ = e.line;
                problem(why);
                if (b.button(e.action) == InputBindings::NONE)
                    b.bindButton(e.action, defaults.button(e.action), why);
            }
        }
    }

    std::vector<std::string>& problems_;
    std::vector<std::pair<int, std::string>> found_;
    DesktopSettings out_;
    Section section_ = NONE;
    int line_ = 0;
    std::vector<BindingEntry> keys_, buttons_;
};

// Up to one byte more than MAX_SIZE of the file; false with the system's reason.
bool readText(const std::string& path, std::string& text, std::string& why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    char buffer[4096];
    ssize_t got = 0;
    while (text.size() <= SettingsFile::MAX_SIZE && (got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    if (got < 0) why = std::strerror(errno);
    close(fd);
    return got >= 0;
}

}  // namespace

DesktopSettings SettingsFile::parse(const std::string& text, std::vector<std::string>& problems) {
    return Parser(problems).run(text);
}

std::string SettingsFile::format(const DesktopSettings& s) {
    std::ostringstream out;
    out << "# brawler's desktop settings: written by its settings screen, read at start-up.\n"
        << "[audio]\nmusic = " << s.musicVolume << "\nsound = " << s.soundVolume << "\n\n"
        << "[window]\nfullscreen = " << (s.fullscreen ? "yes" : "no")
        << "\nsize = " << s.windowWidth << "x" << s.windowHeight << "\n\n[keys]\n";
    for (int a = 0; a < engine::BIND_ACTION_COUNT; ++a)
        for (int slot = 0; slot < InputBindings::KEY_SLOTS; ++slot)
            out << InputBindings::actionName(BindAction(a)) << (slot ? ".2" : "") << " = "
                << InputBindings::keyName(s.bindings.key(BindAction(a), slot)) << "\n";
    out << "\n[gamepad]\n";
    for (int a = 0; a < engine::BIND_ACTION_COUNT; ++a)
        out << InputBindings::actionName(BindAction(a)) << " = "
            << InputBindings::buttonName(s.bindings.button(BindAction(a))) << "\n";
    return out.str();
}

std::string SettingsFile::defaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/brawler/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/brawler/settings.ini";
    return "";
}

DesktopSettings SettingsFile::load(const std::string& path, std::string& report) {
    report.clear();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return DesktopSettings{};
    std::string text, why;
    if (!readText(path, text, why)) {
        report = "settings " + path + ": cannot read it (" + why + "); the defaults are used";
        return DesktopSettings{};
    }
    if (text.size() > MAX_SIZE) {
        report = "settings " + path + ": larger than any settings file; the defaults are used";
        return DesktopSettings{};
    }
    std::vector<std::string> problems;
    DesktopSettings settings = parse(text, problems);
    if (!problems.empty()) {
        report = "settings " + path + ": " + problems.front();
        if (problems.size() > 1)
            report += " (and " + std::to_string(problems.size() - 1) + " more)";
        report += "; the defaults are used there";
    }
    return settings;
}

bool SettingsFile::save(const std::string& path, const DesktopSettings& settings,
                        std::string& why) {
    if (path.empty()) {
        why = "no folder for settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            why = "cannot create " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    std::string text = format(settings);
    return engine::AtomicFile::write(path, text.data(), text.size(), why);
}
