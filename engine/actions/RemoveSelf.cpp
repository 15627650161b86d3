#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* action = new RemoveSelf();
    action->autorelease();
    return action;
}

void RemoveSelf::update(float t) {
    if (t < 1.0f) return;
    Node* target = getTarget();
    // The clean-up stops this action and may destroy the target: nothing after this line.
    if (Node* parent = target->getParent()) parent->removeChild(target, true);
}

}  // namespace engine
