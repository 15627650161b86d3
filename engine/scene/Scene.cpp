/*
 * Builds an autoreleased node whose size is read from the Director once, during construction, with
 * a centred anchor.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().getVisibleSize());
}

Scene* Scene::create() {
    auto* scene = new Scene();
    scene->autorelease();
    return scene;
}

}  // namespace engine
