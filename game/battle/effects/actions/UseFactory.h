#pragma once

#include <memory>

class PlayerBase;
class UseBase;

// The actions the fighter's slots bind, by the kind numbers the slot setters
// receive. Each call returns a new action, or null for a kind that binds
// nothing (the slot is left empty).
class UseFactory {
public:
    static std::unique_ptr<UseBase> makeMove(PlayerBase* owner);
    static std::unique_ptr<UseBase> makeAttack(PlayerBase* owner);
    static std::unique_ptr<UseBase> makeRoll(PlayerBase* owner);
    // Skill ids 9 ("Brutal Charge") and 10 ("Shield").
    static std::unique_ptr<UseBase> makeSkill(int kind, PlayerBase* owner);
    // Prop kinds 1 (drumstick), 2 (hammer) and 3 (bomb).
    static std::unique_ptr<UseBase> makeProp(int kind, PlayerBase* owner);
};
