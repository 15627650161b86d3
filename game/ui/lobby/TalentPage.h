#pragma once

#include <functional>

namespace engine {
class Widget;
}

// The lobby's talent page: one item per row of the "tech" table, cloned from
// "techTemplate" into the panel "bottom", one of them selected; the level-up
// button spends a talent point on the selected talent.
class TalentPage {
public:
    static constexpr const char* NO_POINTS_TIP =
        "Insufficient skill points. Please upgrade your hero first";

    void initTechCon(engine::Widget* techCon, std::function<bool()> isTap);
    void chooseTech(engine::Widget* item);
    void setTechLev(int id);
    void setLeftTech();
    void upLev();

    int getSelected() const { return selected_; }
    engine::Widget* getItem(int id) const;
    engine::Widget* getPanel() const { return bottom_; }

private:
    engine::Widget* bottom_ = nullptr;
    int selected_ = 1;
    std::function<bool()> isTap_;
};
