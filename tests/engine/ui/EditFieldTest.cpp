/*
 * Drives a text field through taps and direct input calls, and checks what it keeps and whom it
 * tells. Two records run side by side: the listener's journal of editing events and the static
 * input hook, which tells the host when a field starts or stops taking input. Input calls count
 * only between the start and end of editing, so tests begin editing before they insert or delete.
 * At most one field in the process is active, which is why starting one ends another.
 */
#include "engine/ui/EditField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditFieldListener.h"

namespace {

using engine::EditField;

// Writes each callback as a string in one list, so a test can compare both the content and the
// order of events. A change to empty text is recorded as "changed " with its trailing space.
struct Journal : engine::EditFieldListener {
    std::vector<std::string> events;
    void editingBeganEvt(EditField*) override { events.push_back("began"); }
    void editingEndedEvt(EditField*) override { events.push_back("ended"); }
    void textChangedEvt(EditField*, const std::string& t) override {
        events.push_back("changed " + t);
    }
    void returnEvt(EditField*) override { events.push_back("return"); }
};

class EditFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::Scene::create();
        driver_.runScene(scene_);
        field_ = EditField::create(engine::Size(310, 40));
        field_->setPosition(240, 130);  // x 85..395, y 110..150
        field_->setListener(&journal_);
        scene_->addChild(field_);
        // The hook is shared by all fields, so each entry says whether it came from the fixture's
        // field or another one.
        EditField::setInputHook([this](EditField* f, bool on) {
            hook_.push_back((f == field_ ? "field " : "other ") + std::string(on ? "on" : "off"));
        });
    }
    void TearDown() override {
        // The hook captures the fixture and is static, so it has to be removed before the fixture
        // is destroyed.
        EditField::setInputHook(nullptr);
        engine::Director::instance().reset();
    }
    void tap(engine::Vec2 p) {
        driver_.touchBegan(p);
        driver_.touchEnded(p);
    }

    engine::HeadlessDriver driver_;
    engine::Scene* scene_ = nullptr;
    EditField* field_ = nullptr;
    Journal journal_;
    std::vector<std::string> hook_;
};

// (100, 120) lies within the field's bounds and (600, 300) outside them. The second tap inside
// must add no event, which leaves one began and one ended.
TEST_F(EditFieldTest, TapInsideBeginsEditingAndATouchElsewhereEndsIt) {
    tap({100, 120});
    EXPECT_TRUE(field_->isEditing());
    EXPECT_EQ(EditField::activeField(), field_);
    tap({100, 120});  // already editing: nothing new
    tap({600, 300});
    EXPECT_FALSE(field_->isEditing());
    EXPECT_EQ(EditField::activeField(), nullptr);
    EXPECT_EQ(journal_.events, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(hook_, (std::vector<std::string>{"field on", "field off"}));
}

TEST_F(EditFieldTest, InputKeepsValidUtf8ByteForByteWithinTheMaximumLength) {
    struct Case {
        const char* what;
        std::string typed;
        int maxLength;
        std::string kept;
    };
    // The limit counts characters, not bytes: a maximum of 3 keeps two three-byte characters and
    // "a", seven bytes in all, while 0 means no limit. Invalid sequences are dropped and the text
    // around them stays. Some literals are split because a hex escape would otherwise take in a
    // following letter such as "a" or "b" as another digit.
    const Case cases[] = {
        {"multi-byte",
         "\xe5\x90\x8d\xe5\xad\x97"
         "ab",
         0,
         "\xe5\x90\x8d\xe5\xad\x97"
         "ab"},
        {"four-byte", "\xf0\x9f\x98\x80!", 0, "\xf0\x9f\x98\x80!"},
        {"cut at a character",
         "\xe5\x90\x8d\xe5\xad\x97"
         "abc",
         3,
         "\xe5\x90\x8d\xe5\xad\x97"
         "a"},
        {"stray continuation",
         "a\x80"
         "b",
         0, "ab"},
        {"overlong slash",
         "\xc0\xaf"
         "x",
         0, "x"},
        {"surrogate",
         "\xed\xa0\x80"
         "y",
         0, "y"},
        {"cut short", "z\xe5\x90", 0, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same field serves every case, so the limit is set again each time; the 3 from one
        // case would otherwise cut the next.
        field_->setMaxLength(c.maxLength);
        field_->setText("");
        field_->beginEditing();
        field_->insertText(c.typed);
        EXPECT_EQ(field_->getText(), c.kept);
        field_->endEditing();
        field_->setText(c.typed);  // the same rules for text set by code
        EXPECT_EQ(field_->getText(), c.kept);
    }
}

TEST_F(EditFieldTest, BackspaceRemovesOneCharacterAndEachChangeIsReported) {
    // The text is four bytes long, and the first backspace must remove the last three together.
    // Removing one byte would leave an invalid sequence.
    field_->setText("a\xe5\x90\x8d");
    field_->beginEditing();
    // Drops the "began" entry so that only the changes are compared.
    journal_.events.clear();
    field_->backspace();
    EXPECT_EQ(field_->getText(), "a");
    field_->backspace();
    field_->backspace();  // empty: nothing to report
    EXPECT_EQ(field_->getText(), "");
    EXPECT_EQ(journal_.events, (std::vector<std::string>{"changed a", "changed "}));
}

TEST_F(EditFieldTest, CompositionIsShownButNotPartOfTheText) {
    field_->setPlaceholder("your name");
    EXPECT_EQ(field_->getDisplayedText(), "your name");
    field_->beginEditing();
    field_->insertText("Li");
    field_->setComposition("\xe6\x98\x8e");
    EXPECT_EQ(field_->getText(), "Li");
    EXPECT_EQ(field_->getDisplayedText(), "Li\xe6\x98\x8e");
    // Inserting clears the pending composition; without that the character would be displayed
    // twice.
    field_->insertText("\xe6\x98\x8e");  // the input method commits
    EXPECT_EQ(field_->getComposition(), "");
    EXPECT_EQ(field_->getDisplayedText(), "Li\xe6\x98\x8e");
    field_->setComposition("x");
    field_->endEditing();  // an unfinished composition is dropped
    EXPECT_EQ(field_->getDisplayedText(), "Li\xe6\x98\x8e");
}

TEST_F(EditFieldTest, InputOutsideEditingIsIgnored) {
    field_->setText("keep");
    field_->insertText("x");
    field_->backspace();
    field_->setComposition("y");
    field_->submit();
    EXPECT_EQ(field_->getText(), "keep");
    EXPECT_EQ(field_->getDisplayedText(), "keep");
    // This also shows that setText() from code does not notify the listener.
    EXPECT_TRUE(journal_.events.empty());
}

TEST_F(EditFieldTest, ReturnReportsThenEndsAndOneFieldEditsAtATime) {
    // The listener hears of the return before editing ends, so it can tell a confirmed entry from
    // one that ended by a touch elsewhere.
    field_->beginEditing();
    field_->submit();
    EXPECT_EQ(journal_.events, (std::vector<std::string>{"began", "return", "ended"}));

    EditField* other = EditField::create(engine::Size(100, 40));
    scene_->addChild(other);
    field_->beginEditing();
    hook_.clear();
    other->beginEditing();
    EXPECT_FALSE(field_->isEditing());
    EXPECT_EQ(EditField::activeField(), other);
    // The old field is switched off before the new one is switched on, so a host that follows the
    // hook in order finishes with input enabled.
    EXPECT_EQ(hook_, (std::vector<std::string>{"field off", "other on"}));

    // Leaving the scene ends editing; the host hears of it.
    hook_.clear();
    other->removeFromParent();
    EXPECT_EQ(EditField::activeField(), nullptr);
    EXPECT_EQ(hook_, (std::vector<std::string>{"other off"}));
}

TEST_F(EditFieldTest, ShorterMaximumShortensTheText) {
    field_->setText("abcdef");
    field_->setMaxLength(4);
    EXPECT_EQ(field_->getText(), "abcd");
    // With the text already at its limit of 4, further input is dropped and does not push out
    // earlier characters.
    field_->beginEditing();
    field_->insertText("z");
    EXPECT_EQ(field_->getText(), "abcd");
}

}  // namespace
