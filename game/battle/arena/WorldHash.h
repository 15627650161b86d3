#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

class ElementBase;
class GameLayer;
class PlayerBase;

// A 64-bit digest (FNV-1a) of the state of one arena: the clock, every
// fighter's position, weight, health, mana, flags, counters, target and
// buffs (with their timers), and every item on the map (placed items, pickups per cell, dropped
// gems, flying weapons, attracted pickups) with its type, position and
// visibility. Only values go in, in the arena's own orders (fighter slots,
// cells row by row, list order) -- never an address -- so two runs of one
// seed give equal digests frame by frame.
class WorldHash {
public:
    static std::uint64_t of(const GameLayer& arena);

    void add(std::uint64_t v);
    void add(float v);
    void add(bool v) { add(std::uint64_t(v)); }
    void add(int v) { add(std::uint64_t(std::uint32_t(v))); }
    void add(engine::Vec2 v);
    void add(const PlayerBase& fighter);
    void add(const ElementBase& element);
    void add(const std::vector<ElementBase*>& elements);

    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;  // FNV offset basis
};
