#include "host/desktop/StartScreen.h"

#include "engine/scene/Scene.h"
#include "engine/ui/EditField.h"
#include "game/ui/lobby/AwardPannel.h"
#include "game/ui/lobby/PurchasePannel.h"
#include "game/ui/lobby/Rename.h"
#include "game/ui/lobby/SkillInfoPanel.h"
#include "game/ui/lobby/SkillPage.h"
#include "game/ui/lobby/StartScene.h"

namespace {

// A lobby scene, shown on page `tab`, after `dress` has run on it.
engine::Scene* lobbyWith(int tab, const std::function<void(StartScene*)>& dress) {
    engine::Scene* scene = engine::Scene::create();
    StartScene* lobby = StartScene::create();
    // Without a lobby the caller gets the bare scene, or null if the scene itself could not be
    // made.
    if (!scene || !lobby) return scene;
    scene->addChild(lobby);
    if (tab) lobby->midConChange(tab);
    if (dress) dress(lobby);
    return scene;
}

template <class T>
T* childOf(StartScene* lobby) {
    for (engine::Node* child : lobby->getChildren())
        if (T* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

void openSkillInfo(StartScene* lobby) {
    if (engine::Widget* item = lobby->getSkillPage().getItem(2))
        lobby->getSkillPage().popSkillInfo(item);
}

// Runs `press` on the first frame, once the lobby's tip layer listens.
void onFirstFrame(StartScene* lobby, std::function<void(StartScene*)> press) {
    lobby->scheduleOnce([lobby, press](float) { press(lobby); }, 0, "startScreenPress");
}

// The increase button until the panel answers with a tip (no diamonds, or the
// skill's fragments all chosen).
void pressIncreaseUntilTip(StartScene* lobby) {
    SkillInfoPanel* panel = childOf<SkillInfoPanel>(lobby);
    if (!panel) return;
    for (int chosen = -1; chosen != panel->getChosen();) {
        chosen = panel->getChosen();
        panel->rightBtn();
    }
}

void confirmBlankName(StartScene* lobby) {
    if (Rename* rename = childOf<Rename>(lobby)) {
        rename->getEditBox()->setText("");
        rename->onConfirm();
    }
}

struct Entry {
    const char* name;
    int tab;
    std::function<void(StartScene*)> dress;
};

const Entry ENTRIES[] = {
    {"lobby", 0, nullptr},
    {"skills", 1, nullptr},
    {"talents", 2, nullptr},
    {"skill-info", 1, openSkillInfo},
    {"skill-info-tip", 1,
     [](StartScene* lobby) {
         openSkillInfo(lobby);
         onFirstFrame(lobby, pressIncreaseUntilTip);
     }},
    {"rename", 0, [](StartScene* lobby) { lobby->renameBtn(); }},
    {"rename-tip", 0,
     [](StartScene* lobby) {
         lobby->renameBtn();
         onFirstFrame(lobby, confirmBlankName);
     }},
    {"shop", 0, [](StartScene* lobby) { lobby->diamondBtn(); }},
    {"award", 0,
     [](StartScene* lobby) {
         if (AwardPannel* award = AwardPannel::create(1, 300))
             lobby->addChild(award, AwardPannel::Z_ORDER);
     }},
};

}  // namespace

bool StartScreen::isKnown(const std::string& name) {
    // Checked apart from the table, because creator() has nothing to build for it.
    if (name == "title") return true;
    for (const Entry& e : ENTRIES)
        if (name == e.name) return true;
    return false;
}

const char* StartScreen::names() {
    return "title, lobby, skills, talents, skill-info, skill-info-tip, rename, rename-tip, shop or "
           "award";
}

StartScreen::Creator StartScreen::creator(const std::string& name) {
    for (const Entry& e : ENTRIES)
        if (name == e.name) {
            // Copied into locals so that the returned function holds its own values and not a
            // reference to the row.
            int tab = e.tab;
            auto dress = e.dress;
            return [tab, dress] { return lobbyWith(tab, dress); };
        }
    return nullptr;
}
