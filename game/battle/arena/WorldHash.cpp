#include "game/battle/arena/WorldHash.h"

#include <cstring>

#include "game/battle/arena/GameLayer.h"
#include "game/battle/effects/buffs/BuffBase.h"
#include "game/battle/effects/items/ElementBase.h"
#include "game/battle/fighters/PlayerBase.h"

namespace {
constexpr std::uint64_t FNV_PRIME = 1099511628211ull;
}

// Shifts the bytes out lowest first, so the digest is the same on any byte order. All eight go in,
// even for a small value or a bool.
void WorldHash::add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h_ ^= (v >> (8 * i)) & 0xff;
        h_ *= FNV_PRIME;
    }
}

void WorldHash::add(float v) {
    std::uint32_t bits;
    // Hashes the exact bit pattern, so the smallest rounding difference shows and 0.0 differs from
    // -0.0. memcpy reads the bits without breaking the aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    add(std::uint64_t(bits));
}

void WorldHash::add(engine::Vec2 v) {
    add(v.x);
    add(v.y);
}

void WorldHash::add(const PlayerBase& f) {
    add(f.getPosition());
    add(f.weight);
    add(f.hp);
    add(f.hpLmt);
    add(f.mp);
    add(f.att);
    const bool flags[] = {f.moving,       f.knockedBack, f.knockedDown, f.alive,    f.pushed,
                          f.invulnerable, f.rolling,     f.hitSpeedUp,  f.parrying, f.flyKicking,
                          f.spinning,     f.throwing,    f.blocked};
    std::uint64_t bits = 0;
    for (bool flag : flags) bits = bits << 1 | std::uint64_t(flag);
    add(bits);
    add(f.moveDir);
    add(f.faceDir);
    add(f.attDir);
    add(f.targetId);
    add(f.attNum);
    add(f.grade);
    add(f.exp);
    for (int level : f.skillLvl) add(level);
    add(f.killCnt);
    add(f.assistCnt);
    add(f.deathCnt);
    add(f.assistTime);
    add(int(f.recentAttackers.size()));
    for (int id : f.recentAttackers) add(id);
    add(int(f.buffs.size()));
    for (const BuffBase* buff : f.buffs) {
        add(buff->getType());
        add(buff->isDone());
        for (float value : buff->progress()) add(value);
    }
}

void WorldHash::add(const ElementBase& e) {
    add(e.getType());
    add(e.getPosition());
    add(e.isVisible());
}

void WorldHash::add(const std::vector<ElementBase*>& elements) {
    add(int(elements.size()));
    for (const ElementBase* e : elements) add(*e);
}

std::uint64_t WorldHash::of(const GameLayer& arena) {
    WorldHash h;
    h.add(arena.remainTime);
    h.add(arena.firstBlood);
    for (const PlayerBase* f : arena.fighters)
        if (f) h.add(*f);
    for (int row = 0; row < ARENA_ROWS; ++row) {
        for (int col = 0; col < ARENA_COLS; ++col) {
            if (const ElementBase* item = arena.cellItems[row][col]) h.add(*item);
            const std::vector<ElementBase*>& pickups = arena.pickupCells[row][col];
            if (!pickups.empty()) {
                // The cell number ties the pickups to their place, so the same pickups listed
                // under another cell change the digest. Empty cells add nothing.
                h.add(row * ARENA_COLS + col);
                h.add(pickups);
            }
        }
    }
    h.add(arena.droppedGems);
    h.add(arena.flyingElements);
    h.add(arena.attracted);
    return h.value();
}
