#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a tree the Director runs. Covers the visible design area;
// position is its bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

}  // namespace engine
