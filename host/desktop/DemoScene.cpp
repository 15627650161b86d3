/*
 * Builds a scene that shows the engine's node types side by side and keeps them moving.
 * Construction installs the painted images and then adds each group of nodes; after the scene is
 * entered, update advances the bar, the ring and the clock from a frame counter, while the other
 * motion comes from repeating actions. The buttons change a tap count, which is shown in a label
 * and passed to an optional callback.
 */
#include "host/desktop/DemoScene.h"

#include <cstdio>

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/DigitLabel.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/scene/TextLabel.h"
#include "host/desktop/DemoArt.h"

using namespace engine;

namespace {
Color4B opaque(Color3B c) {
    return Color4B{c.r, c.g, c.b, 255};
}

// Plays the two actions one after the other. For a smooth loop under RepeatForever, the second has
// to end in the state where the first began.
TimedAction* backAndForth(TimedAction* there, TimedAction* back) {
    return Sequence::create(there, back);
}
}  // namespace

// The constructor is protected, so outside code gets its scene here. The nodes are built before
// the scene is returned, which update depends on: it uses the bar, ring and clock pointers without
// checking them.
DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    scene->autorelease();
    scene->build();
    return scene;
}

void DemoScene::build() {
    // Has to come first, because the sprites, batch and digits below look up their textures by the
    // names registered here.
    DemoArt::install();
    addChild(ColorLayer::create(opaque(BACKGROUND)), -10);
    addSprites();
    addBatch();
    addLabels();
    addRenderTarget();
    addButtons();
    addProgress();
}

void DemoScene::onEnter() {
    Scene::onEnter();
    // Asks for update to be called each frame; without it the bar, ring and clock would stand
    // still.
    scheduleUpdate();
}

void DemoScene::addSprites() {
    Sprite* red = Sprite::create(DemoArt::SQUARE);
    red->setColor(Color3B{255, 0, 0});
    red->setPosition(RED_SQUARE);
    addChild(red);

    Sprite* spinner = Sprite::create(DemoArt::SQUARE);
    spinner->setColor(Color3B{0, 220, 90});
    spinner->setPosition(SPINNER);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
    addChild(spinner);

    Sprite* pulse = Sprite::create(DemoArt::SQUARE);
    pulse->setPosition(Vec2(360, 430));
    // Starts at 0.6, the scale the pulse returns to, so the first round does not jump.
    pulse->setScale(0.6f);
    pulse->runAction(RepeatForever::create(
        backAndForth(ScaleTo::create(0.8f, 0.9f), ScaleTo::create(0.8f, 0.6f))));
    addChild(pulse);
}

void DemoScene::addBatch() {
    SpriteBatch* batch = SpriteBatch::create(DemoArt::TILES);
    Texture* tiles = batch->getTexture();
    for (int i = 0; i < BATCH_COUNT; ++i) {
        // Cycles through the four tiles of the strip: i = 5 takes the one at x = 16. With a step
        // of 36, that sprite stands at x = 240 and the last, i = 23, at 888.
        Sprite* tile = Sprite::createWithTexture(tiles, Rect(float((i % 4) * 16), 0, 16, 16));
        tile->setScale(1.8f);
        tile->setPosition(Vec2(60 + 36.0f * float(i), BATCH_Y));
        // Odd tiles bob while even ones stand still. The two moves of 20 cancel out, so a tile
        // does not drift over time.
        if (i % 2) {
            tile->runAction(RepeatForever::create(backAndForth(
                MoveBy::create(0.5f, Vec2(0, 20)), MoveBy::create(0.5f, Vec2(0, -20)))));
        }
        batch->addChild(tile);
    }
    addChild(batch);
}

void DemoScene::addLabels() {
    title_ = TextLabel::create("Engine demo", "Arial-Bold", TITLE_SIZE);
    title_->setPosition(TITLE);
    addChild(title_);

    clock_ = DigitLabel::create("06:00", DemoArt::DIGITS, DemoArt::DIGIT_WIDTH,
                                DemoArt::DIGIT_HEIGHT, '/');
    clock_->setPosition(CLOCK);
    addChild(clock_);

    TextLabel* fading = TextLabel::create("actions run on the scheduler", "Arial", 20);
    fading->setColor(Color3B{200, 220, 255});
    fading->setPosition(Vec2(480, 240));
    fading->runAction(
        RepeatForever::create(backAndForth(FadeTo::create(1.0f, 60), FadeTo::create(1.0f, 255))));
    addChild(fading);

    counter_ = TextLabel::create("", "Arial", 18);
    counter_->setPosition(COUNTER);
    addChild(counter_);
    // Fills in the empty label, so it must follow the creation of counter_. The callback is not
    // run for this initial value.
    setTaps(0);
}

void DemoScene::addRenderTarget() {
    // The source subtree is drawn once into the target and never added to the scene.
    Node* source = Node::create();
    float w = TARGET_SIZE.width, h = TARGET_SIZE.height;
    source->addChild(ColorLayer::create(opaque(TARGET_BOTTOM), w, h / 2));
    ColorLayer* top = ColorLayer::create(opaque(TARGET_TOP), w, h / 2);
    // Moves the second layer up by half the height, 40 of 80, so that the two colours meet in the
    // middle behind the caption.
    top->setPosition(0, h / 2);
    source->addChild(top);
    TextLabel* caption = TextLabel::create("render target", "Arial", 16);
    caption->setColor(Color3B{0, 0, 0});
    caption->setPosition(Vec2(w / 2, h / 2));
    source->addChild(caption);

    RenderTarget* target = RenderTarget::create(int(w), int(h));
    target->renderNode(source);
    // Stored upside down: shown through a sprite flipped with a y scale of -1.
    Sprite* view = Sprite::createWithTexture(target->getTexture());
    view->setScaleY(-1);
    view->setPosition(TARGET_VIEW);
    addChild(view);
}

void DemoScene::addButtons() {
    struct ButtonDef {
        const char* title;
        Vec2 position;
        bool reset;
    };
    for (const ButtonDef& s :
         {ButtonDef{"Tap me", BUTTON_TAP, false}, ButtonDef{"Reset", BUTTON_RESET, true}}) {
        ControlButton* button = ControlButton::create(TextLabel::create(s.title, "Arial-Bold", 20),
                                                      NineSliceSprite::create(DemoArt::BUTTON));
        button->setPreferredSize(BUTTON_SIZE);
        button->setPosition(s.position);
        // Copied because s refers to an element of the temporary list, which is gone by the time a
        // button is tapped.
        bool reset = s.reset;
        button->setOnTouchUpInside([this, reset](ControlButton*) {
            // The count is updated before the callback runs, so taps() already agrees with the
            // number passed on. Reset reports 0 even if the count was 0 before.
            setTaps(reset ? 0 : taps_ + 1);
            if (onTaps_) onTaps_(taps_);
        });
        addChild(button);
    }
}

void DemoScene::addProgress() {
    bar_ = ProgressBar::create(Sprite::create(DemoArt::BAR));
    // With the midpoint on the left edge and change along x only, the bar grows to the right at
    // its full height.
    bar_->setMidpoint(Vec2(0, 0.5f));
    bar_->setBarChangeRate(Vec2(1, 0));
    bar_->setPosition(BAR);
    addChild(bar_);

    ring_ = RadialProgress::create(Sprite::create(DemoArt::RING));
    ring_->setPosition(RING);
    addChild(ring_);
}

// Keeps the count and its label in step, so changes to the count should go through here. The
// buffer has room for the longest int.
void DemoScene::setTaps(int taps) {
    taps_ = taps;
    char text[32];
    std::snprintf(text, sizeof text, "taps: %d", taps_);
    counter_->setString(text);
}

// Ignores the elapsed time and counts calls, so the same number of updates gives the same bar,
// ring and clock.
void DemoScene::update(float) {
    ++frames_;
    bar_->setPercentage(float(frames_ % 91) * 100.0f / 90.0f);  // fills every 3 s
    // The remainder runs 0..60, so the ring reaches exactly 100 before it restarts; 30 gives 50.
    // The bar does the same with 0..90.
    ring_->setPercentage(float(frames_ % 61) * 100.0f / 60.0f);
    // Counts down one second per 30 frames: frame 30 gives 359, shown as "05:59". The remainder of
    // 361 lets it reach 0 before it wraps to 360. The result uses only digits and ':', which the
    // digit strip contains.
    int seconds = 360 - (frames_ / 30) % 361;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    clock_->setString(text);
}
