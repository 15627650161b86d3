/*
 * Holds committed text and a composition apart and shows them joined in one label, or the
 * placeholder when both are empty. Host input passes through sanitize() and, for committed text,
 * changeText(), which updates the label and tells the listener. One global pointer names the field
 * being edited, and beginEditing() ends the previous field before taking it over. Touch
 * registration follows onEnter() and onExit(), and leaving the scene also ends editing.
 */
#include "engine/ui/EditField.h"

#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/EditFieldListener.h"

namespace engine {

namespace {

constexpr float TEXT_PADDING = 6;  // points between the field's left edge and the text
constexpr float CARET_WIDTH = 2;

EditField* g_active = nullptr;
EditField::InputHook g_hook;

// Length of the valid UTF-8 sequence starting at s[i], or 0 when the bytes
// there are not one (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xe  ? 3
                    : (b >> 3) == 0x1e ? 4
                                       : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Takes the payload bits of the first byte; the loop adds six from each byte after it. The
    // bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
    unsigned cp = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    // Smallest code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, and so
    // is refused as overlong.
    static const unsigned MIN[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MIN[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

// The valid characters of `s`, at most `limit` of them (0 or less: all).
std::string sanitize(const std::string& s, int limit) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = sequenceLength(s, i);
        if (n == 0) {
            // Skips a single byte, not a whole sequence, so a valid character right after a broken
            // one is kept: E2 41 yields "A".
            ++i;
            continue;
        }
        // Counts characters, not bytes: a limit of 2 keeps three bytes of "héllo".
        if (limit > 0 && count >= limit) break;
        out.append(s, i, n);
        ++count;
        i += n;
    }
    return out;
}

}  // namespace

EditField::EditField() {
    setAnchorPoint({0.5f, 0.5f});
}

EditField* EditField::create(Size size, NineSliceSprite* background) {
    auto* field = new EditField();
    if (!field->initWithSize(size, background)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool EditField::initWithSize(Size size, NineSliceSprite* background) {
    label_ = TextLabel::create("", "Arial", 20);
    label_->setAnchorPoint({0, 0.5f});
    addChild(label_, 1);
    if (background) {
        background_ = background;
        addChild(background_, -1);
    }
    // Comes after both children are set, because setContentSize() is what sizes the background and
    // places the label.
    setContentSize(size);
    refresh();
    return true;
}

EditField::~EditField() {
    // Keeps activeField() from returning a destroyed field.
    if (g_active == this) g_active = nullptr;
    unregisterTouch();
}

EditField* EditField::activeField() {
    return g_active;
}

void EditField::setInputHook(InputHook hook) {
    g_hook = std::move(hook);
}

void EditField::setContentSize(Size size) {
    Node::setContentSize(size);
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    if (label_) label_->setPosition(TEXT_PADDING, size.height / 2);
}

void EditField::setText(const std::string& text) {
    // Passes false, so a listener that calls setText() from textChangedEvt() does not set off
    // another notification.
    changeText(sanitize(text, maxLength_), false);
}

void EditField::setPlaceholder(const std::string& text) {
    placeholder_ = sanitize(text, 0);
    refresh();
}

void EditField::setMaxLength(int characters) {
    maxLength_ = characters;
    changeText(sanitize(text_, maxLength_), false);
}

void EditField::setFont(const std::string& fontName, float fontSize) {
    label_->setFontName(fontName);
    label_->setFontSize(fontSize);
}

void EditField::setFontColor(Color3B color) {
    fontColor_ = color;
    refresh();
}

void EditField::setPlaceholderFontColor(Color3B color) {
    placeholderColor_ = color;
    refresh();
}

void EditField::changeText(std::string text, bool notify) {
    // Unchanged text stops here, with neither a redraw of the label nor a notification.
    if (text == text_) return;
    text_ = std::move(text);
    refresh();
    if (notify && listener_) listener_->textChangedEvt(this, text_);
}

void EditField::refresh() {
    bool showPlaceholder = text_.empty() && composition_.empty();
    shown_ = showPlaceholder ? placeholder_ : text_ + composition_;
    label_->setString(shown_);
    label_->setColor(showPlaceholder ? placeholderColor_ : fontColor_);
}

const std::string& EditField::getDisplayedText() const {
    return shown_;
}

void EditField::beginEditing() {
    if (editing_) return;
    // The old field ends first, so the host's hook hears false for it before true for this one.
    if (g_active && g_active != this) g_active->endEditing();
    editing_ = true;
    g_active = this;
    if (g_hook) g_hook(this, true);
    if (listener_) listener_->editingBeganEvt(this);
}

void EditField::endEditing() {
    if (!editing_) return;
    // The state is cleared before the hook and listener run, so a nested endEditing() returns at
    // once.
    editing_ = false;
    if (g_active == this) g_active = nullptr;
    // Text still being composed is dropped, not committed.
    composition_.clear();
    refresh();
    if (g_hook) g_hook(this, false);
    if (listener_) listener_->editingEndedEvt(this);
}

void EditField::insertText(const std::string& utf8) {
    if (!editing_) return;
    composition_.clear();
    std::string added = sanitize(utf8, 0);
    // The limit applies to old and new text together, so the end is cut: with "abc" and a limit of
    // 4, inserting "de" leaves "abcd".
    changeText(sanitize(text_ + added, maxLength_), true);
    // Needed when the field is already full: changeText() then returns early, and the label would
    // still show the composition just cleared.
    refresh();
}

void EditField::setComposition(const std::string& utf8) {
    if (!editing_) return;
    // The maximum length is not applied here, so the field can show more than the limit until the
    // text is committed.
    composition_ = sanitize(utf8, 0);
    refresh();
}

void EditField::backspace() {
    if (!editing_ || text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character. For "aé" (61 C3 A9)
    // `end` goes from 2 to 1, leaving "a".
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xc0) == 0x80) --end;
    changeText(text_.substr(0, end), true);
}

void EditField::submit() {
    if (!editing_) return;
    // The extra reference lasts until the autorelease pool drains, so endEditing() below still has
    // a live object. If the listener's removal already ended editing through onExit(), that call
    // does nothing.
    retain();  // the listener may remove this field
    autorelease();
    if (listener_) listener_->returnEvt(this);
    endEditing();
}

void EditField::setTouchPriority(int priority) {
    priority_ = priority;
    // The dispatcher is given the priority at registration, so a registered field must register
    // again.
    if (registered_) {
        unregisterTouch();
        registerTouch();
    }
}

void EditField::registerTouch() {
    if (registered_) return;
    Director::instance().touchDispatcher().addTargetedHandler(this, priority_, true);
    registered_ = true;
}

void EditField::unregisterTouch() {
    if (!registered_) return;
    // There may be no Director during teardown; the flag is cleared either way.
    if (Director* d = Director::current()) d->touchDispatcher().removeHandler(this);
    registered_ = false;
}

void EditField::onEnter() {
    Node::onEnter();
    registerTouch();
}

void EditField::onExit() {
    endEditing();
    unregisterTouch();
    Node::onExit();
}

bool EditField::isTouchInside(const Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->location);
    Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool EditField::onTouchBegan(Touch* touch) {
    bool shown = true;
    // One hidden ancestor is enough to make the field refuse the touch.
    for (const Node* n = this; n; n = n->getParent()) shown = shown && n->isVisible();
    if (shown && isRunning() && isTouchInside(touch)) return true;
    endEditing();  // a touch elsewhere ends editing and goes on to others
    return false;
}

void EditField::onTouchEnded(Touch* touch) {
    // Editing starts on release, so a touch that slides off the field before lifting does not
    // begin it.
    if (isTouchInside(touch)) beginEditing();
}

void EditField::draw(DrawList& list, const Affine& transform, uint8_t opacity) {
    if (!editing_) return;
    Size size = getContentSize();
    bool placeholderShown = text_.empty() && composition_.empty();
    // With the placeholder shown the caret stays at the left padding, because the label's width is
    // then the placeholder's and not that of typed text.
    float x = TEXT_PADDING + (placeholderShown ? 0 : label_->getContentSize().width);
    float h = label_->getFontSize();
    Rect caret(x, (size.height - h) / 2, CARET_WIDTH, h);
    addQuad(list, transform, caret, nullptr, Rect(), false, false,
            Color4B{fontColor_.r, fontColor_.g, fontColor_.b, opacity});
}

}  // namespace engine
