#include "game/battle/fighters/BuffList.h"

#include <algorithm>

BuffBase* BuffList::back() const {
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

BuffBase* BuffList::attach(std::unique_ptr<BuffBase> buff) {
    BuffBase* attached = buff.get();
    if (!attached) return nullptr;
    slots_.push_back(std::move(buff));
    return attached;
}

std::vector<std::unique_ptr<BuffBase>> BuffList::takeAll() {
    Slots taken;
    for (auto& slot : slots_)
        if (slot) taken.push_back(std::move(slot));
    slots_.clear();
    emptied_ = 0;
    return taken;
}

void BuffList::eraseEmptied() {
    if (emptied_ == 0) return;
    std::erase(slots_, nullptr);
    emptied_ = 0;
}
