#include "game/ui/battle/TimeOverPanel.h"

#include "engine/armature/ArmatureNode.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Sprite.h"
#include "game/app/BattleType.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/BattleExit.h"
#include "game/ui/battle/BattleWidgets.h"

namespace {
// Indexed by team place, so the order must match: place 0 is the first image.
const char* const MEDALS[TimeOverPanel::PLACES] = {"ui/diyi.png", "ui/dier.png", "ui/tong.png"};
}

TimeOverPanel* TimeOverPanel::create() {
    return initOrDiscard(new TimeOverPanel());
}

bool TimeOverPanel::init() {
    setName("result");
    engine::Size visible = BattleWidgets::visible();
    engine::Vec2 medalAt(150, visible.height - 150);
    addChild(BattleWidgets::mask());
    engine::ArmatureNode* glow = engine::ArmatureNode::create("UI_effect");
    glow->player().play("jianglitishi");
    glow->setPosition(medalAt);
    glow->setScale(1.4f);
    addChild(glow);
    rankSprite = engine::Sprite::create(MEDALS[0]);
    rankSprite->setPosition(medalAt);
    addChild(rankSprite);
    overButton = BattleWidgets::button("ui/jiesu.png", engine::Vec2(visible.width - 125, 50),
                                       [this](engine::ControlButton* sender) { onOver(sender); });
    addChild(overButton);
    return true;
}

// In a multi battle an accepted call pays out to the profile, so call it once per result.
void TimeOverPanel::setRanking(int place) {
    if (place < 0 || place >= PLACES) {
        engine::log("result panel: team place %d is not 0, 1 or 2; no medal, no reward", place);
        return;
    }
    engine::Texture* medal = engine::TextureCache::instance().addImage(MEDALS[place]);
    rankSprite->setTexture(medal);
    // Makes the sprite cover the whole new image, as the medals need not share one size.
    rankSprite->setTextureRect(
        engine::Rect(0, 0, medal->contentSize().width, medal->contentSize().height));
    // Clears exp and fragmentSkill, which otherwise would keep values from an earlier ranking when
    // nothing is granted now.
    reward = Reward{};
    reward.place = place;
    if (AppCenter::GetInstance()->getBattleType() == BATTLE_MULTI) grantRewards(place);
}

void TimeOverPanel::grantRewards(int place) {
    AppCenter* profile = AppCenter::GetInstance();
    profile->addPlayerExp(EXP_GIVE[place]);
    reward.exp = EXP_GIVE[place];
    // A better place passes a larger number: place 0 gives 3, place 2 gives 1.
    int skill = profile->getRandSkillPieceid(PLACES - place);
    // The range is tested first, so addSkillPiece never gets an id outside 1 to SKILL_COUNT. On a
    // return here the experience stays granted, but fragmentSkill is 0 and no prize is shown.
    if (skill < 1 || skill > SKILL_COUNT || !profile->addSkillPiece(skill, 1)) return;
    reward.fragmentSkill = skill;
    engine::Size visible = BattleWidgets::visible();
    // Ids count from 1, the icon table from 0.
    prize = engine::Sprite::create(_SKILL_ICONS[skill - 1]);
    prize->setPosition(visible.width / 2, visible.height / 2);
    engine::Sprite* piece = engine::Sprite::create("ui/suipian.png");
    piece->setAnchorPoint(engine::Vec2(0.75f, 0));
    piece->setPosition(75, 0);
    prize->addChild(piece);
    addChild(prize);
}

void TimeOverPanel::onOver(engine::ControlButton*) {
    // A false result keeps the button working for another try.
    if (!leaving) leaving = BattleExit::toLobby();
}
