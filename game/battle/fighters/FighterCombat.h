#pragma once

class PlayerBase;

// The fighter's side of fighting: what damage does (death, the gems a dying
// fighter scatters, the weight it loses), who is credited with a kill or an
// assist, what a landed hit triggers through the attacker's skills, and the
// index that walks the three-punch chain. PlayerBase keeps the operation
// names (addHp, assistCount, hitSomeone, addAttNum) and forwards here.
class FighterCombat {
public:
    // The gems a death scatters: `count` gems of at least `per` points each;
    // none at all when per <= 3.
    struct GemDrop {
        int count;
        int per;
        bool scatters() const { return per > 3; }
    };
    static GemDrop gemDrop(int weight, float dropRatio);
    // One gem's value, per .. per + per/2 - 1 (one draw of the generator).
    static int gemValue(int per);
    // Scatter side of gem i of `count`: the first half to the left (-1).
    static int gemSide(int i, int count) { return i < count / 2 ? -1 : 1; }

    static void addHp(PlayerBase& f, float delta);
    static void assistCount(PlayerBase& victim, int attackerId);
    static void hitSomeone(PlayerBase& f, float damage);
    static void addAttNum(PlayerBase& f);

private:
    static void die(PlayerBase& f);
    static void dropGems(PlayerBase& f);
    static void launchTornado(PlayerBase& f);
    static void boostSpeed(PlayerBase& f);
};
