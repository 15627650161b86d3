#include "host/desktop/InputTrace.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "engine/base/Log.h"
#include "game/app/AppEvent.h"

namespace {

// One row per bus event: the id to register for and the member function that writes its line.
struct TracedEvent {
    int id;
    void (InputTrace::*handler)(EventArgs*);
};

}  // namespace

InputTrace* InputTrace::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        engine::log("input trace: cannot write %s (%s)", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // Nothing here keeps the pointer: the caller holds the trace and ends it with release().
    auto* trace = new InputTrace(file);
    trace->listen(true);
    return trace;
}

InputTrace::InputTrace(std::FILE* file) : file_(file) {}

InputTrace::~InputTrace() {
    // Unregister while file_ is still open, because the handlers write to it.
    listen(false);
    // The error flag has to be read before fclose, after which the stream may no longer be used.
    bool failedBefore = std::ferror(file_);
    if (std::fclose(file_) != 0 && !failedBefore) {
        engine::log("input trace: closing the trace failed (%s)", std::strerror(errno));
    }
}

void InputTrace::listen(bool on) {
    // The bus keeps the registrations by pointer; they live as long as the trace.
    static const TracedEvent EVENTS[] = {
        {EVT_MOVE_DIR, &InputTrace::moveDirEvt}, {EVT_MOVE_STOP, &InputTrace::moveStopEvt},
        {EVT_ATTACK, &InputTrace::attackEvt},    {EVT_SKILL1, &InputTrace::skill1Evt},
        {EVT_SKILL2, &InputTrace::skill2Evt},    {EVT_SKILL3, &InputTrace::skill3Evt},
        {EVT_MID_TIP, &InputTrace::midTipEvt},
    };
    static_assert(sizeof EVENTS / sizeof EVENTS[0] == LISTENER_COUNT);
    AppEvent* bus = AppEvent::GetInstance();
    for (std::size_t i = 0; i < LISTENER_COUNT; ++i) {
        if (on) {
            listeners_[i] = std::make_unique<Listener>(this, EVENTS[i].handler);
            bus->AddEventListener(EVENTS[i].id, listeners_[i].get());
        } else if (listeners_[i]) {
            bus->RemoveEventListener(EVENTS[i].id, listeners_[i].get());
            listeners_[i].reset();
        }
    }
}

void InputTrace::touch(const char* phase, engine::Vec2 design) {
    note("touch %s %.2f %.2f", phase, double(design.x), double(design.y));
}

// A failed write is logged once: the stream keeps its error flag afterwards.
void InputTrace::note(const char* format, ...) {
    bool failedBefore = std::ferror(file_);
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    ++lines_;
    if (std::fflush(file_) != 0 && !failedBefore) {
        engine::log("input trace: writing the trace failed (%s); later lines are lost",
                    std::strerror(errno));
    }
}

void InputTrace::moveDirEvt(EventArgs* args) {
    // An event without arguments is written as "pad move_dir 0.000 0.000".
    note("pad move_dir %.3f %.3f", double(args ? args->getFloat("x") : 0),
         double(args ? args->getFloat("y") : 0));
}

void InputTrace::moveStopEvt(EventArgs*) {
    note("pad move_stop");
}
void InputTrace::attackEvt(EventArgs*) {
    note("pad attack");
}
void InputTrace::skill1Evt(EventArgs*) {
    note("pad skill1");
}
void InputTrace::skill2Evt(EventArgs*) {
    note("pad skill2");
}
void InputTrace::skill3Evt(EventArgs*) {
    note("pad skill3");
}
void InputTrace::midTipEvt(EventArgs* args) {
    note("tip %s", args ? args->getString("tip").c_str() : "");
}
