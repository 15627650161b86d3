#pragma once

#include <memory>

class BuffBase;

// Builds a fresh buff of a type number. Used by the arena's pools.
class BuffFactory {
public:
    // The class of that number for the numbers that have a working class;
    // any other number, the reserved ones included, yields a plain BuffBase
    // (number 0) that finishes at its first run. Nothing is logged.
    static std::unique_ptr<BuffBase> make(int type);
};
