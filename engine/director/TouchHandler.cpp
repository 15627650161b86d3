/*
 * Unregisters a handler on destruction, leaving its dispatcher no dangling pointer.
 */
#include "engine/director/TouchHandler.h"

#include "engine/director/TouchDispatcher.h"

namespace engine {

TouchHandler::~TouchHandler() {
    if (dispatcher_) dispatcher_->removeHandler(this);
}

}  // namespace engine
