#pragma once
// The survey link of the results scene. When it starts, a module with a survey link gives the
// button its caption (QuerritLinkText) and address (QuerritLink), with "{PID}" replaced by the
// launch parameter "pid", percent-encoded, so that a participant id can only ever be one value of
// the address: never add parameters, a fragment or another host. A module without a link leaves the button
// as authored (the results scene then hides it).
//
// The first press opens the survey, writes the end of the game for the research data (the
// collector's GAME_END row), thanks the player and sets urlClicked; later presses do nothing.
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "menus/UrlButton.h"

class QuerritUrlButton : public UrlButton {
public:
    static constexpr std::string_view kPidPlaceholder = "{PID}";
    static constexpr std::string_view kThanksText = "Thanks for participating";

    // The button's label.
    engine::Ref<engine::ui::Text> text;
    bool urlClicked = false;

    // `link` with every "{PID}" replaced by the percent-encoded `pid` (unchanged without a pid).
    static std::string SubstitutePid(std::string link, const std::string* pid);
    // Everything but letters, digits, "-._~" and well-formed %XX escapes as %XX: the result is one
    // value inside any part of an address.
    static std::string PercentEncode(std::string_view value);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnPressed() override;
};
