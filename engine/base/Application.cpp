/*
 * Registers the newest application object as the global instance and maps its launch result to 0
 * or 1.
 */
#include "engine/base/Application.h"

namespace engine {

Application* Application::instance_ = nullptr;

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine
