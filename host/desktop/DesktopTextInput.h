#pragma once

union SDL_Event;

// Feeds the engine's edit field from SDL's text input: committed text (from
// the keyboard or an input method), the input method's composition, backspace,
// return and escape. Text input runs only while a field edits, so the game's
// keys work as usual otherwise.
class DesktopTextInput {
public:
    // Turns text input off and tells the edit fields how to switch it.
    static void install();
    // True when the event went to the field being edited.
    static bool handle(const SDL_Event& event);
};
