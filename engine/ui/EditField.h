#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/director/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

class EditFieldListener;
class NineSliceSprite;
class TextLabel;

enum EditReturnType { RETURN_DEFAULT, RETURN_DONE, RETURN_SEND, RETURN_SEARCH, RETURN_GO };

// A one-line text field: UTF-8 text, a placeholder shown while the text is
// empty, and a maximum length in characters (code points). A tap on the
// field begins editing; a touch that begins elsewhere, the host's return key
// or endEditing() ends it. At most one field edits at a time.
//
// Text arrives from the host: while a field edits, the host feeds it
// insertText() (committed text, e.g. from the platform's text-input events),
// setComposition() (text an input method is still composing, shown but not
// part of the text), backspace() and submit() (the return key). The host
// learns when to start and stop its text input through the input hook.
// Input that is not valid UTF-8 is dropped; text beyond the maximum length is
// cut at a character boundary. setText() obeys the same two rules.
//
// Touch: registered with the Director's dispatcher while running, with the
// given priority; it claims (and swallows) only touches that begin inside it.
// Anchor (0.5, 0.5).
class EditField : public Node, public TouchHandler {
public:
    // The host's hook: `editing` true when `field` begins editing, false when it ends.
    using InputHook = std::function<void(EditField* field, bool editing)>;

    static EditField* create(Size size, NineSliceSprite* background = nullptr);
    ~EditField() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return placeholder_; }
    // 0 (the default) or less: no limit. Shortens the text already there.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setFont(const std::string& fontName, float fontSize);
    void setFontColor(Color3B color);
    void setPlaceholderFontColor(Color3B color);
    void setReturnType(EditReturnType type) { returnType_ = type; }
    EditReturnType getReturnType() const { return returnType_; }
    void setListener(EditFieldListener* listener) { listener_ = listener; }  // not retained
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }

    void beginEditing();
    void endEditing();
    bool isEditing() const { return editing_; }

    // Host input; ignored unless this field is editing.
    void insertText(const std::string& utf8);
    void setComposition(const std::string& utf8);
    const std::string& getComposition() const { return composition_; }
    void backspace();
    void submit();

    // The field now editing, or null.
    static EditField* activeField();
    static void setInputHook(InputHook hook);

    // What the field shows: text and composition, or the placeholder.
    const std::string& getDisplayedText() const;

    void setContentSize(Size size) override;
    void onEnter() override;
    void onExit() override;
    void draw(DrawList& list, const Affine& transform, uint8_t opacity) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

protected:
    EditField();
    bool initWithSize(Size size, NineSliceSprite* background);

private:
    bool isTouchInside(const Touch* touch) const;
    void changeText(std::string text, bool notify);
    void refresh();
    void registerTouch();
    void unregisterTouch();

    std::string text_;
    std::string placeholder_;
    std::string composition_;
    std::string shown_;  // what the label shows
    int maxLength_ = 0;
    bool editing_ = false;
    EditReturnType returnType_ = RETURN_DEFAULT;
    EditFieldListener* listener_ = nullptr;
    int priority_ = 0;
    bool registered_ = false;
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{160, 160, 160};
    NineSliceSprite* background_ = nullptr;  // children
    TextLabel* label_ = nullptr;
};

}  // namespace engine
