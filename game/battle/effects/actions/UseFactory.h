#pragma once

class PlayerBase;
class UseBase;

// The actions the fighter's slots bind, by the kind numbers the slot setters
// receive. Each call returns a new action owned by the caller, or null for a
// kind that binds nothing (the slot is left empty).
class UseFactory {
public:
    static UseBase* makeMove(PlayerBase* owner);
    static UseBase* makeAttack(PlayerBase* owner);
    static UseBase* makeRoll(PlayerBase* owner);
    // Skill ids 9 ("Brutal Charge") and 10 ("Shield").
    static UseBase* makeSkill(int kind, PlayerBase* owner);
    // Prop kinds 1 (drumstick), 2 (hammer) and 3 (bomb).
    static UseBase* makeProp(int kind, PlayerBase* owner);
};
