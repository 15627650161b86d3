#pragma once

#include <array>

class PlayerBase;

// Growth of one fighter within a match: weight with its heal and experience,
// levels, the skill offer, learning, the computer fighters' first skill and
// the two slot bindings. PlayerBase keeps the operation names (some virtual,
// overridden by the hero) and forwards here.
class FighterGrowth {
public:
    // Experience the next level needs at `grade`.
    static int expNeeded(int grade) { return (grade + 1) * 44; }

    static void addWeight(PlayerBase& f, int n);
    // At most one level per call; a larger surplus waits for the next call.
    static void addExp(PlayerBase& f, int n);
    // The computer fighters' level-up: grade, one offered skill while fewer
    // than five were given, the level-up effect.
    static void upgrade(PlayerBase& f);
    // Three different skill indices 0..9 (skill id minus 1).
    static std::array<int, 3> skillSelect();
    static void learnSkill(PlayerBase& f, int id);
    // The first skill of a computer fighter for a draw of 0..99.
    static int firstSkillOfDraw(long r);
    static void setSkill2(PlayerBase& f, int id);
    static void setSkill3(PlayerBase& f, int prop);
};
