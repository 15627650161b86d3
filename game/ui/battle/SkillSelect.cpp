#include "game/ui/battle/SkillSelect.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextLabel.h"
#include "game/app/AppEvent.h"
#include "game/battle/arena/GameLayer.h"
#include "game/battle/fighters/Player.h"
#include "game/data/AppCenter.h"
#include "game/ui/battle/BattleWidgets.h"

namespace {

constexpr engine::Color3B LABEL_COLOR = {99, 49, 12};
// The dark brown text stands over the arena and over the top of the skill
// icons (red, purple, blue...): a light outline keeps it readable on all.
constexpr float LABEL_OUTLINE = 2;

engine::TextLabel* choiceLabel(engine::Vec2 position) {
    engine::TextLabel* label = engine::TextLabel::create("XXX", "Arial-Bold", 14);
    label->setColor(LABEL_COLOR);
    label->setOutline(engine::TextLabel::outlineFor(LABEL_COLOR), LABEL_OUTLINE);
    label->setPosition(position);
    return label;
}

// The hero's current level of skill id `id`; 0 outside a battle.
int heroSkillLevel(int id) {
    GameLayer* arena = GameLayer::_instance;
    return arena && arena->hero ? arena->hero->getSkillLvl(id) : 0;
}

}  // namespace

SkillSelect* SkillSelect::create() {
    return initOrDiscard(new SkillSelect());
}

bool SkillSelect::init() {
    engine::Size visible = BattleWidgets::visible();
    for (int i = 0; i < CHOICES; ++i) {
        // Slots are 110 apart, starting 80 left of the middle: on a screen 960 wide they lie at x
        // 400, 510 and 620.
        engine::ControlButton* b = BattleWidgets::button(
            "ui/anniu.png", engine::Vec2(visible.width / 2 - 80 + 110 * i, 95),
            [this](engine::ControlButton* sender) { onSelect(sender); }, CHOICE_PRIORITY);
        b->setAnchorPoint(engine::Vec2(0.5f, 0));
        b->setTag(i);
        choiceNames[i] = choiceLabel(engine::Vec2(38, 100));
        choiceLevels[i] = choiceLabel(engine::Vec2(38, 80));
        b->addChild(choiceNames[i]);
        b->addChild(choiceLevels[i]);
        addChild(b);
        choiceButtons[i] = b;
    }
    return true;
}

// Sets all slots anew, so it can be called again with other offers. Ids past the third are
// ignored.
int SkillSelect::setSkills(const std::vector<int>& ids) {
    int shown = 0;
    for (int i = 0; i < CHOICES; ++i) {
        // A missing offer becomes -1 and takes the same path as an invalid one: logged as skill 0
        // and hidden.
        int index = i < int(ids.size()) ? ids[i] : -1;
        if (index < 0 || index >= SKILL_COUNT) {
            engine::log("skill choice: offer %d is skill %d, which does not exist; not shown", i,
                        index + 1);
            offeredSkills[i] = -1;
            choiceButtons[i]->setVisible(false);
            continue;
        }
        offeredSkills[i] = index;
        choiceButtons[i]->setBackgroundSprite(engine::NineSliceSprite::create(_SKILL_ICONS[index]));
        char text[64];
        std::snprintf(text, sizeof text, "%s", _SKILL_NAMES[index]);
        choiceNames[i]->setString(text);
        // Shows the level one above the hero's current one. The table counts from 0 but skill ids
        // from 1: index 2 asks for skill 3, and a current level of 1 shows "Lv.2". Outside a
        // battle it shows "Lv.1".
        std::snprintf(text, sizeof text, "Lv.%d", heroSkillLevel(index + 1) + 1);
        choiceLevels[i]->setString(text);
        choiceButtons[i]->setVisible(true);
        ++shown;
    }
    return shown;
}

void SkillSelect::onSelect(engine::ControlButton* sender) {
    int i = sender ? sender->getTag() : -1;
    // Covers a null sender, a foreign tag and a slot without an offer; the panel then stays open.
    if (i < 0 || i >= CHOICES || offeredSkills[i] < 0) return;
    EventArgs args;
    // Sends the table index, not the skill id, so a listener has to add 1 to get the id.
    args.setInt("skillid", offeredSkills[i]);
    AppEvent::GetInstance()->DispatchEvent(EVT_SKILL_SELECTED, &args);
    removeFromParent();
}
