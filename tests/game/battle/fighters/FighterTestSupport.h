#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/ReleasePool.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/BattleType.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/PlayerBase.h"
#include "game/data/AppCenter.h"
#include "tests/support/TempDir.h"

// The profile singleton on a throw-away store in a temporary folder, made once
// per test process. The folder is made before the store opens, so it is removed
// (with the store's journal files) after the store closes at process exit.
inline AppCenter* testProfile() {
    static testutil::TempDir folder;
    static AppCenter* profile = [] {
        engine::KeyValueStore::setSharedPath(folder.file("profile.sqlite"));
        return AppCenter::GetInstance();
    }();
    return profile;
}

// Fighters made outside an arena (GameLayer::_instance is null): revive then
// places on any cell and buffs come from plain allocation.
class FighterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        testProfile()->setBattleType(BATTLE_SINGLE);
        srand48(7);
    }
    void TearDown() override {
        for (engine::RefCounted* object : held_) object->release();
        held_.clear();
        engine::ReleasePool::current().drain();
        testProfile()->setBattleType(BATTLE_SINGLE);
        engine::Director::instance().reset();
    }

    template <class T>
    T* make(int group = 0) {
        T* fighter = T::create();
        fighter->retain();
        held_.push_back(fighter);
        fighter->setGroup(group);
        return fighter;
    }

    void hold(engine::RefCounted* object) {
        object->retain();
        held_.push_back(object);
    }

private:
    std::vector<engine::RefCounted*> held_;
};

// A whole arena built by GameLayer::create(), with its nine fighters.
class ArenaTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        arena = GameLayer::create();
        ASSERT_NE(arena, nullptr);
        hold(arena);
    }
    void TearDown() override {
        arena = nullptr;
        FighterTest::TearDown();
    }

    GameLayer* arena = nullptr;
};
