/*
 * Turns a screen name into a function that builds the scene later, when the application asks for
 * its first one. The names live in one table, where a row gives the lobby page and an optional
 * step that opens a dialog on the finished lobby. "title" has no row, since a null creator leaves
 * the application's own first screen in place.
 */
#include "host/desktop/StartScreen.h"

#include "engine/scene/Scene.h"
#include "game/ui/lobby/AwardPannel.h"
#include "game/ui/lobby/PurchasePannel.h"
#include "game/ui/lobby/Rename.h"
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

struct Entry {
    const char* name;
    int tab;
    std::function<void(StartScene*)> dress;
};

const Entry ENTRIES[] = {
    {"lobby", 0, nullptr},
    {"skills", 1, nullptr},
    {"talents", 2, nullptr},
    {"skill-info", 1,
     [](StartScene* lobby) {
         // The dialog needs an item to describe; if there is none, the skills page is shown
         // without it.
         if (engine::Widget* item = lobby->getSkillPage().getItem(2))
             lobby->getSkillPage().popSkillInfo(item);
     }},
    {"rename", 0, [](StartScene* lobby) { lobby->renameBtn(); }},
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
    return "title, lobby, skills, talents, skill-info, rename, shop or award";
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
