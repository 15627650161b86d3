/*
 * Connects SDL's keyboard and text events to the edit field that is active. The hook set at
 * install starts and stops SDL text input as editing begins and ends, and handle passes events on
 * while a field is active.
 */
#include "host/desktop/DesktopTextInput.h"

#include <SDL.h>

#include "engine/ui/EditField.h"

void DesktopTextInput::install() {
    // SDL 2 can start with text input already on, so it is switched off until a field asks for it.
    SDL_StopTextInput();
    engine::EditField::setInputHook([](engine::EditField*, bool editing) {
        if (editing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    });
}

bool DesktopTextInput::handle(const SDL_Event& event) {
    engine::EditField* field = engine::EditField::activeField();
    if (!field) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            field->insertText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            field->setComposition(event.edit.text);
            return true;
        case SDL_KEYUP:
            return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_BACKSPACE:
                    field->backspace();
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    field->submit();
                    break;
                case SDLK_ESCAPE:
                    field->endEditing();
                    break;
                // Other keys are still claimed, so typing a letter does not also work as a game
                // key.
                default:
                    break;
            }
            return true;
        default:
            return false;
    }
}
