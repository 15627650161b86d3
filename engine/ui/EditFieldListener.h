#pragma once

#include <string>

namespace engine {

class EditField;

// What a screen that owns an edit field hears from it. All calls come on the
// main thread, from touch handling or from the host feeding text input; a
// listener may change the field's text inside any of them.
class EditFieldListener {
public:
    virtual ~EditFieldListener() = default;
    virtual void editingBeganEvt(EditField*) {}
    virtual void editingEndedEvt(EditField*) {}
    virtual void textChangedEvt(EditField*, const std::string&) {}
    virtual void returnEvt(EditField*) {}
};

}  // namespace engine
