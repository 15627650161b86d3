/*
 * Resets the Director if there is one, clears the active renderer, stops audio and quits SDL, in
 * that order.
 */
#include "host/desktop/HostShutdown.h"

#include <SDL.h>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

void HostShutdown::run() {
    if (engine::Director* director = engine::Director::current()) director->reset();
    engine::setActiveRenderer(nullptr);
    engine::AudioEngine::instance().shutdown();
    SDL_Quit();
}
