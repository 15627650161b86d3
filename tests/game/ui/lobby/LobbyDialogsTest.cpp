// The lobby's dialogs: renaming, the diamond shop and the award dialog.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/host/JavaBridge.h"
#include "engine/scene/ControlButton.h"
#include "engine/ui/EditField.h"
#include "engine/ui/TextWidget.h"
#include "game/ui/lobby/AwardPannel.h"
#include "game/ui/lobby/PurchasePannel.h"
#include "game/ui/lobby/Rename.h"
#include "tests/game/ui/lobby/LobbyFixture.h"
#include "tests/support/ScopedJavaBackend.h"

namespace {

class LobbyDialogTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        java.registry().registerStatic("com/pellmor/qz/BilingController", "startPurchase", "(I)V",
                                       [this](const std::vector<engine::JavaArg>& a) {
                                           packs.push_back(std::get<int>(a[0]));
                                       });
        openLobby();
    }
    template <class T>
    T* open(T* dialog) {
        lobby->addChild(dialog, T::Z_ORDER);
        driver->advanceFrames(1);
        return dialog;
    }
    template <class T>
    bool isOpen() const {
        for (engine::Node* child : lobby->getChildren())
            if (dynamic_cast<T*>(child)) return true;
        return false;
    }
    // Ends an edit as the host would: tap the field, type, tap elsewhere.
    void type(engine::EditField* field, const std::string& text) {
        field->setText("");
        field->beginEditing();
        field->insertText(text);
        field->endEditing();
    }

    // Declared before `java`, so it is destroyed after it: the list the handler writes to outlives
    // the backend that holds the handler.
    std::vector<int> packs;
    testutil::ScopedJavaBackend java;
};

TEST_F(LobbyDialogTest, RenameCutsANameToTwelveWidthUnitsWhenEditingEnds) {
    Rename* rename = open(Rename::create());
    EXPECT_EQ(rename->getEditBox()->getText(), profile()->getPlayerName());
    type(rename->getEditBox(), "汉字汉字汉字汉");  // seven two-wide characters: 14 units
    // Losing one character brings 14 units down to 6 x 2 = 12, which is exactly the limit, so
    // nothing more is cut.
    EXPECT_EQ(rename->getEditBox()->getText(), "汉字汉字汉字");
    type(rename->getEditBox(), "abcdefghijkl");  // 12 units stay
    EXPECT_EQ(rename->getEditBox()->getText(), "abcdefghijkl");
}

TEST_F(LobbyDialogTest, RenameRefusesBlankAndIllegalNamesAndStaysOpen) {
    const std::string before = profile()->getPlayerName();
    struct Case {
        const char* name;
        const char* tip;
    };
    for (const Case& c : {Case{"", Rename::BLANK_TIP}, Case{"xxshitxx", Rename::ILLEGAL_TIP}}) {
        Rename* rename = open(Rename::create());
        // Made anew for each case, so the count of one below belongs to this name's confirmation
        // alone.
        EventRecorder tips{EVT_MID_TIP};
        type(rename->getEditBox(), c.name);
        rename->onConfirm();
        ASSERT_EQ(tips.count(EVT_MID_TIP), 1u) << c.name;
        EXPECT_EQ(tips.last(EVT_MID_TIP)->args.getString("tip"), c.tip);
        EXPECT_TRUE(isOpen<Rename>());
        EXPECT_EQ(profile()->getPlayerName(), before);
        // The refused dialog must go before the next round, or isOpen would find it in place of
        // the next case's dialog.
        rename->onCancel();
        EXPECT_FALSE(isOpen<Rename>());
    }
}

TEST_F(LobbyDialogTest, RenameStoresAMultiByteNameByteForByte) {
    EventRecorder changed{EVT_NAME_CHANGED};
    Rename* rename = open(Rename::create());
    // In UTF-8 this is 13 bytes: two for each accented letter, three for the plain ones and three
    // for each Chinese character. A limit of twelve counted in bytes instead of width would damage
    // it.
    const std::string name = "Ñandú战士";
    type(rename->getEditBox(), name);
    rename->onConfirm();
    EXPECT_FALSE(isOpen<Rename>());
    EXPECT_EQ(profile()->getPlayerName(), name);
    // The name is compared in the profile, in the key-value store and on the lobby's label, since
    // a confirmed rename has to reach all three.
    EXPECT_EQ(profile()->getStore().getString("playerName"), name);
    EXPECT_EQ(changed.count(EVT_NAME_CHANGED), 1u);
    auto* label = dynamic_cast<engine::TextWidget*>(widget("name"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), name);
}

TEST_F(LobbyDialogTest, RenameButtonsAndFieldTakeTouchesBeforeTheMask) {
    Rename* rename = open(Rename::create());
    engine::EditField* field = rename->getEditBox();
    // Goes through real touch dispatch instead of calling the dialog's methods, so a mask that
    // took the touch first would fail the test.
    driver->tap(centreOf(field));
    EXPECT_TRUE(field->isEditing());
    field->setText("Tapped");
    // The confirm button sits right of centre on the dialog's picture.
    engine::Node* confirm = nullptr;
    for (engine::Node* child : field->getParent()->getChildren())
        if (child != field && child->getPosition() == engine::Vec2(370, 70)) confirm = child;
    ASSERT_NE(confirm, nullptr);
    tap(confirm);
    EXPECT_FALSE(isOpen<Rename>());
    EXPECT_EQ(profile()->getPlayerName(), "Tapped");
}

TEST_F(LobbyDialogTest, DiceGivesARandomName) {
    Rename* rename = open(Rename::create());
    // Emptied first, so that the text found afterwards can only have come from the dice.
    rename->getEditBox()->setText("");
    rename->onRandName();
    EXPECT_FALSE(rename->getEditBox()->getText().empty());
}

TEST_F(LobbyDialogTest, ShopAsksTheHostAndWaitsBehindTheOverlay) {
    PurchasePannel* shop = open(PurchasePannel::create());
    // The button's index is the pack number the host receives: button 2 sends 2.
    tap(shop->getBuyButton(2));
    EXPECT_EQ(packs, std::vector<int>{2});
    EXPECT_EQ(overlays(), 1);
    // The overlay takes the touches meant for the shop's buttons.
    tap(shop->getBuyButton(3));
    tap(shop->getCloseButton());
    EXPECT_EQ(packs, std::vector<int>{2});
    EXPECT_TRUE(isOpen<PurchasePannel>());
    // The host's answer removes it; the shop stays open.
    PlatformBridge::purchaseResult(0);
    EXPECT_EQ(overlays(), 0);
    // The same tap that was swallowed above now closes the shop, which shows that touches get
    // through again.
    tap(shop->getCloseButton());
    EXPECT_FALSE(isOpen<PurchasePannel>());
}

TEST_F(LobbyDialogTest, ShopWithoutAHostDoesNotLeaveTheOverlay) {
    // Without a backend no answer can arrive to take the overlay away, so one left up here would
    // block the lobby for good.
    engine::JavaBridge::instance().setBackend(nullptr);
    PurchasePannel* shop = open(PurchasePannel::create());
    tap(shop->getBuyButton(0));
    EXPECT_EQ(overlays(), 0);
}

TEST_F(LobbyDialogTest, APurchaseEndsInTheAwardDialogAndItsCredit) {
    int diamonds = profile()->getDiamondCnt();
    PurchasePannel* shop = open(PurchasePannel::create());
    tap(shop->getBuyButton(1));
    PlatformBridge::purchaseResult(300);
    EXPECT_EQ(profile()->getDiamondCnt(), diamonds + 300);
    EXPECT_TRUE(isOpen<AwardPannel>());
    // A tap on a shop button while the award shows only closes the award.
    tap(shop->getBuyButton(3));
    EXPECT_FALSE(isOpen<AwardPannel>());
    // Still only the first request: the tap on button 3 was used up by the award and asked the
    // host for nothing.
    EXPECT_EQ(packs, std::vector<int>{1});
}

TEST_F(LobbyDialogTest, TheBackKeyClosesTheFrontDialogOnly) {
    open(PurchasePannel::create());
    // Added after the shop at the same z order, so it is in front and has to be the first to go.
    open(AwardPannel::create(1, 60));
    engine::Director::instance().dispatchKeyBack();
    EXPECT_FALSE(isOpen<AwardPannel>());
    EXPECT_TRUE(isOpen<PurchasePannel>());
    engine::Director::instance().dispatchKeyBack();
    EXPECT_FALSE(isOpen<PurchasePannel>());
    // The lobby itself stays: its back key does nothing.
    engine::Director::instance().dispatchKeyBack();
    EXPECT_EQ(engine::Director::instance().getRunningScene()->getChildren().front(), lobby);
    Rename* rename = open(Rename::create());
    const std::string name = profile()->getPlayerName();
    // Put into the field but never confirmed, so the back key must drop it as a cancel would.
    rename->getEditBox()->setText("Escaped");
    engine::Director::instance().dispatchKeyBack();
    EXPECT_FALSE(isOpen<Rename>());
    EXPECT_EQ(profile()->getPlayerName(), name);
}

TEST_F(LobbyDialogTest, ATouchAnywhereClosesTheAward) {
    open(AwardPannel::create(1, 60));
    driver->tap(engine::Vec2(15, 15));
    EXPECT_FALSE(isOpen<AwardPannel>());
}

// Two awards credited in a row stack: each touch closes the one on top.
TEST_F(LobbyDialogTest, StackedAwardsCloseTopFirst) {
    AwardPannel* first = open(AwardPannel::create(1, 10));
    AwardPannel* second = open(AwardPannel::create(1, 60));
    first->retain();
    second->retain();
    driver->tap(engine::Vec2(480, 270));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(first->getParent(), lobby);
    driver->tap(engine::Vec2(15, 15));
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    second->release();
}

}  // namespace
