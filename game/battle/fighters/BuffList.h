#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "game/battle/effects/buffs/BuffBase.h"

// The buffs attached to one fighter, in the order they were attached, owned
// by the list. Iterating yields the attached buffs (BuffBase*) by index and
// re-reads the length at every step, so a buff attached during the iteration
// is visited too and nothing is invalidated by it.
//
// runEach() is the fighter's per-frame walk: a buff whose run() reports
// finished is handed to the recycler at once, and its emptied slot is erased
// when the walk is over. Buffs may therefore attach buffs to, and cancel buffs
// of, the list being walked; nothing else removes entries.
class BuffList {
    using Slots = std::vector<std::unique_ptr<BuffBase>>;

public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = BuffBase*;
        using difference_type = std::ptrdiff_t;
        using pointer = BuffBase* const*;
        using reference = BuffBase*;

        iterator() = default;
        iterator(const Slots* slots, std::size_t i) : slots_(slots), i_(i) { skipEmpty(); }
        BuffBase* operator*() const { return (*slots_)[i_].get(); }
        iterator& operator++() {
            ++i_;
            skipEmpty();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        // Every iterator past the last slot equals end(), however the list grew.
        bool operator==(const iterator& o) const { return (atEnd() && o.atEnd()) || i_ == o.i_; }

    private:
        bool atEnd() const { return !slots_ || i_ >= slots_->size(); }
        void skipEmpty() {
            while (!atEnd() && !(*slots_)[i_]) ++i_;
        }
        const Slots* slots_ = nullptr;
        std::size_t i_ = 0;
    };

    BuffList() = default;
    BuffList(const BuffList&) = delete;
    BuffList& operator=(const BuffList&) = delete;

    iterator begin() const { return iterator(&slots_, 0); }
    iterator end() const { return iterator(&slots_, slots_.size()); }
    // The attached buffs (a slot emptied during the walk no longer counts).
    std::size_t size() const { return slots_.size() - emptied_; }
    bool empty() const { return size() == 0; }
    // The first and the last attached buff, or null.
    BuffBase* front() const { return empty() ? nullptr : *begin(); }
    BuffBase* back() const;

    // Appends `buff`; returns it.
    BuffBase* attach(std::unique_ptr<BuffBase> buff);
    // Detaches every buff and hands them over, in order.
    std::vector<std::unique_ptr<BuffBase>> takeAll();
    void clear() { takeAll(); }

    // Runs each buff once with `dt`, in order, the ones attached meanwhile
    // included; each finished one goes to `recycle` (a callable taking a
    // std::unique_ptr<BuffBase>) at once.
    template <class Recycle>
    void runEach(float dt, Recycle&& recycle) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            BuffBase* buff = slots_[i].get();
            if (!buff || !buff->run(dt)) continue;
            recycle(std::move(slots_[i]));  // the slot is empty from here on
            ++emptied_;
        }
        eraseEmptied();
    }

private:
    void eraseEmptied();

    Slots slots_;
    std::size_t emptied_ = 0;  // slots runEach() emptied and has not erased yet
};
