#pragma once
// Presses buttons (and check boxes) by object path through the real input path, in order, once the first
// scene has started: a click at the button's centre, once the button is there, active, interactable, the
// topmost thing under that point and still (not sliding in with its panel). Each press waits up to
// kPatienceFrames and kPatienceSeconds of real time, whichever is later, for that (a page that is
// still opening, an answer from the platform that enables it: headless frames run much faster than
// real time); a press that cannot be done by then stops the run and is reported (Problem()), as is
// a press the game ended before.
#include <chrono>
#include <string>
#include <vector>

namespace velmora {

class ButtonPresser {
public:
    static constexpr int kPatienceFrames = 120;
    static constexpr double kPatienceSeconds = 10.0;

    explicit ButtonPresser(std::vector<std::string> paths, double patienceSeconds = kPatienceSeconds);
    ~ButtonPresser();
    ButtonPresser(const ButtonPresser&) = delete;
    ButtonPresser& operator=(const ButtonPresser&) = delete;

    bool Finished() const { return next_ >= paths_.size() && problem_.empty(); }
    // Why the presses are not finished: the press that failed and why, or the press the game
    // ended before (and what it was waiting for). Empty once Finished().
    std::string Problem() const;

private:
    void Step();
    // Empty when the button at `path` can be clicked; else why not. Gives its screen centre.
    std::string Check(const std::string& path, float& x, float& y) const;
    // "\"A/B\" (press 2 of 3)"
    std::string Which() const;

    std::vector<std::string> paths_;
    std::size_t next_ = 0;
    int framesSeen_ = 0;
    double patienceSeconds_;
    int waited_ = 0;
    std::chrono::steady_clock::time_point waitingSince_;
    float lastX_ = -1.0f, lastY_ = -1.0f;
    std::string problem_;
    // Why the current press is not done yet (the last check), empty before the first check.
    std::string waitingFor_;
    int callback_ = 0;
};

}  // namespace velmora
