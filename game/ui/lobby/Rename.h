#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/EditFieldListener.h"

namespace engine {
class EditField;
}

// The rename dialog: an edit field holding the player's name, a dice button
// for a random name, confirm and cancel. A confirmed name must be non-empty and
// pass the nickname filter; otherwise a tip says why and the dialog stays.
class Rename : public engine::Layer, public engine::EditFieldListener {
public:
    static constexpr int Z_ORDER = 7;  // under the tips
    static constexpr int MAX_CHARACTERS = 12;
    static constexpr int MAX_WIDTH = 12;  // display width units kept when editing ends
    static constexpr const char* BLANK_TIP = "nickname can not be blank";
    static constexpr const char* ILLEGAL_TIP = "illegal nickname";

    static Rename* create();

    void onCancel();
    void onConfirm();
    void onRandName();

    void editingEndedEvt(engine::EditField* field) override;
    // The back key (Esc on the desktop) cancels.
    void onKeyBack() override { onCancel(); }

    engine::EditField* getEditBox() const { return editBox_; }

protected:
    Rename() = default;
    bool init() override;

private:
    engine::EditField* editBox_ = nullptr;
};
