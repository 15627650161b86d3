#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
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

// The profile singleton on a throw-away store, made once per test process.
inline AppCenter* testProfile() {
    static AppCenter* profile = [] {
        char path[] = "/tmp/fighter-test-profile-XXXXXX";
        int fd = mkstemp(path);
        if (fd >= 0) close(fd);
        unlink(path);
        engine::KeyValueStore::setSharedPath(path);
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
