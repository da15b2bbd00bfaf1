/*
 * Turns the selected module's survey link into this button's address and holds the button back
 * until the outbox is drained. Start builds the address and begins the wait; Update then polls the
 * outbox and either keeps the count on the label or ends the wait. A press counts only after that,
 * and only once. Without a module or link the wait never begins, so Update does nothing.
 */
#include "menus/QuerritUrlButton.h"

#include <optional>

#include "engine/async/Time.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "kitchen/level/LevelManager.h"
#include "kitchen/level/PullUrlParameters.h"
#include "localization/Localization.h"
#include "menus/StudyLinkSettings.h"
#include "research_client/TrelisOutboxSender.h"
#include "telemetry_collector/TrelisCollector.h"

void QuerritUrlButton::Fields(engine::FieldVisitor& v) {
    UrlButton::Fields(v);
    v.Field("text", text);
    v.Field("urlClicked", urlClicked);
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. "a b&c" gives
// "a%20b%26c", and "%20" stays "%20", while a "%" without two hex digits after it, as in "5%",
// becomes "%25".
std::string QuerritUrlButton::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    std::string out;
    // At worst each byte grows to three characters.
    out.reserve(value.size() * 3);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Unsigned, because a negative char shifted right would index kHex out of range for bytes
        // above 127.
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        // An id that arrives already encoded ("%20") keeps its escapes: they are data, not structure.
        const bool escape = c == '%' && i + 2 < value.size() && isHex(value[i + 1]) && isHex(value[i + 2]);
        if (unreserved || escape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string QuerritUrlButton::SubstitutePid(std::string link, const std::string* pid) {
    if (!pid) return link;
    const std::string encoded = PercentEncode(*pid);
    // The search resumes behind the inserted value, so inserted text is not scanned again and the
    // loop moves forward on each pass.
    for (std::size_t at = link.find(kPidPlaceholder); at != std::string::npos;
         at = link.find(kPidPlaceholder, at + encoded.size()))
        link.replace(at, kPidPlaceholder.size(), encoded);
    return link;
}

void QuerritUrlButton::Start() {
    using Game::Scripts::V2::LevelManager;
    using Game::Scripts::V2::PullUrlParameters;
    const auto* module = LevelManager::Instance()->selectedModule;
    if (!module || module->QuerritLink.empty()) return;
    if (engine::ui::Text* label = text.Get()) label->SetText(module->QuerritLinkText);
    const std::optional<std::string> pid = PullUrlParameters::Instance()->Get("pid");
    url = SubstitutePid(module->QuerritLink, pid ? &*pid : nullptr);
    linkText_ = module->QuerritLinkText;
    waiting_ = true;
    waited_ = 0.0;
    // Run at once so that the button is already locked, or already released when nothing is
    // pending, before the next frame's Update.
    Update();
}

void QuerritUrlButton::Update() {
    if (!waiting_) return;
    const std::size_t pending = Orv::DataCollection::TrelisOutboxSender::Current()->PendingRows();
    if (pending == 0 || waited_ >= StudyLinkSettings::Get().surveyWaitSeconds) {
        StopWaiting();
        return;
    }
    // Unscaled time, so a paused or slowed game clock cannot stretch the wait.
    waited_ += engine::Time::unscaledDeltaTime();
    ShowWaiting(pending);
}

void QuerritUrlButton::ShowWaiting(std::size_t pendingRows) {
    if (auto* button = GetComponent<engine::ui::Button>()) button->SetInteractable(false);
    // The label is rebuilt only when the count changes. shownPending_ starts at 0 and a count of 0
    // never gets here, so the first count is written.
    if (pendingRows == shownPending_) return;
    shownPending_ = pendingRows;
    std::string line = Orv::Localization::GetLocalizedText(kSavingToken, "Saving your results… ({0} left)");
    // A translation without "{0}" is shown as it stands, without the number.
    if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(pendingRows));
    if (engine::ui::Text* label = text.Get()) label->SetText(line);
}

void QuerritUrlButton::StopWaiting() {
    waiting_ = false;
    if (auto* button = GetComponent<engine::ui::Button>()) button->SetInteractable(true);
    // Only a label that showed the count goes back: the first frame may already find the outbox empty.
    if (shownPending_ > 0)
        if (engine::ui::Text* label = text.Get()) label->SetText(linkText_);
    shownPending_ = 0;
}

void QuerritUrlButton::OnPressed() {
    // Checked here as well as through SetInteractable, so a press during the wait or after the
    // first opening has no effect.
    if (urlClicked || waiting_) return;
    OpenUrl();
    Game::Scripts::V2::TrelisCollector::Instance()->GameEnd();
    if (engine::ui::Text* label = text.Get())
        label->SetText(Orv::Localization::GetLocalizedText("id_ThanksForParticipating", kThanksText));
    urlClicked = true;
}
