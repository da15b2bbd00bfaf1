#pragma once
// The survey link of the results scene. When it starts, a module with a survey link gives the
// button its caption (QuerritLinkText) and address (QuerritLink), with "{PID}" replaced by the
// launch parameter "pid", percent-encoded, so that a participant id can only ever be one value of
// the address: never add parameters, a fragment or another host. A module without a link leaves the button
// as authored (the results scene then hides it).
//
// The survey should not outrun the research data: while rows of this player are still waiting in
// the outbox, the button shows "Saving your results… (N left)", counting down each frame, and
// takes no press. It opens once the outbox is empty, or after StudyLinkSettings'
// surveyWaitSeconds (real time) in any case; the rows stay in the outbox and go out afterwards.
//
// The first press opens the survey, writes the end of the game for the research data (the
// collector's GAME_END row), thanks the player and sets urlClicked; later presses do nothing. The
// game stays open (the browser opens the survey in a new tab), so that row is sent too.
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "menus/UrlButton.h"

class QuerritUrlButton : public UrlButton {
public:
    static constexpr std::string_view kPidPlaceholder = "{PID}";
    static constexpr std::string_view kThanksText = "Thanks for participating";
    static constexpr std::string_view kSavingToken = "id_SavingResults";

    // The button's label.
    engine::Ref<engine::ui::Text> text;
    bool urlClicked = false;

    // True while the button waits for the outbox.
    bool waitingForData() const { return waiting_; }

    // `link` with every "{PID}" replaced by the percent-encoded `pid` (unchanged without a pid).
    static std::string SubstitutePid(std::string link, const std::string* pid);
    // Everything but letters, digits, "-._~" and well-formed %XX escapes as %XX: the result is one
    // value inside any part of an address.
    static std::string PercentEncode(std::string_view value);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;
    void OnPressed() override;

private:
    void ShowWaiting(std::size_t pendingRows);
    void StopWaiting();

    bool waiting_ = false;
    double waited_ = 0.0;
    std::size_t shownPending_ = 0;
    std::string linkText_;
};
