#pragma once

class BuffBase;

// Builds a fresh buff of a type number: the class of that number, so the
// object always carries the number asked for. Used by the arena's pools.
class BuffFactory {
public:
    // A number outside the type table logs one line and yields a plain
    // BuffBase (number 0) that finishes at its first run.
    static BuffBase* make(int type);
};
