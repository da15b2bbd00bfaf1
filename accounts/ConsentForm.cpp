/*
 * Walks a player through the consent forms they still have to answer, one at a time on a single
 * reused set of widgets. GetConsentForm fetches the forms, ShowForms filters them and runs
 * ShowFormStep for each, and that step ends in SendAnswers or ShowDeclined. Button clicks only set
 * flags, which the coroutines poll once per frame. A decline leaves as an exception, so it also
 * stops the forms that would have followed. The form can be destroyed during any wait, so the
 * coroutines hold a Ref to it and check that before touching members again.
 */
#include "accounts/ConsentForm.h"

#include <memory>
#include <stdexcept>

#include "accounts/AuthText.h"
#include "accounts/ConsentFormData.h"
#include "accounts/ConsentFormDeclinedException.h"
#include "accounts/ConsentFormUserChoices.h"
#include "accounts/ConsentFormUserStatus.h"
#include "accounts/ConsentFormView.h"
#include "accounts/ConsentProgressBar.h"
#include "accounts/FormSet.h"
#include "accounts/ScreenSwitcher.h"
#include "core/ColorSchemes.h"
#include "engine/async/Awaitables.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "localization/SceneLocalization.h"

namespace Orv::Authentication {

namespace {

// Resumes from a frame wait only while the form still exists.
ConsentForm& Alive(const engine::Ref<ConsentForm>& self) {
    // After a suspension the raw this pointer may dangle, while the Ref yields null for a
    // destroyed form. Throwing here unwinds the whole chain of awaiting steps.
    ConsentForm* form = self.Get();
    if (!form) throw std::runtime_error("The consent form was closed while it was shown");
    return *form;
}

}  // namespace

void ConsentForm::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("header", header);
    v.Field("content", content);
    v.Field("acceptButton", acceptButton);
    v.Field("denyButton", denyButton);
    v.Field("scroll", scroll);
    v.Field("checkmarkParent", checkmarkParent);
}

void ConsentForm::Awake() {
    FindParts();
    // Waking can be caused by ShowFormStep activating the object; without this test the form would
    // hide itself just as it is being shown.
    if (!showing_) gameObject()->SetActive(false);
}

void ConsentForm::FindParts() {
    // Runs once only: a later pass could record the colours ShowDeclined painted as the accept
    // button's own.
    if (partsFound_) return;
    partsFound_ = true;
    scrollRect = GetComponentInChildren<engine::ui::ScrollRect>(true);
    if (auto* accept = acceptButton.Get()) {
        acceptButtonText = accept->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
        acceptColors_ = accept->colors;
        haveAcceptColors_ = true;
    }
    progressBar = GetComponentInChildren<ConsentProgressBar>(true);
}

void ConsentForm::OnEnable() {
    ScrollToTop();
}

void ConsentForm::ScrollToTop() {
    if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1.0f);
}

void ConsentForm::ShowLoader(bool visible) {
    if (auto* switcher = GetComponentInParent<ScreenSwitcher>(true)) switcher->ShowLoader(visible);
}

engine::Task<void> ConsentForm::GetConsentForm(int id, bool mturk) {
    // Kept for SendAnswers, which puts this id into every answer as gameVersionId.
    gameId = id;
    isMturk = mturk;
    const engine::Ref<ConsentForm> self(this);
    ConsentFormData data = co_await ConsentFormData::Fetch();
    engine::Task<void> shown = Alive(self).ShowForms(data.forms());
    co_await shown;
}

engine::Task<void> ConsentForm::ShowForms(FormSet forms) {
    const engine::Ref<ConsentForm> self(this);
    // A form made on a closed panel wakes only when the panel opens, after this.
    FindParts();
    // Keeps the order account, terms, game, and drops forms that are absent or not meant for the
    // user. With no game form and a hidden terms form, only the account form remains and the bar's
    // total is 1.
    std::vector<Form> kept;
    for (const std::optional<Form>* candidate : {&forms.account, &forms.tos, &forms.game})
        if (*candidate && (*candidate)->showToUser) kept.push_back(**candidate);
    if (auto* bar = progressBar.Get()) {
        bar->gameObject()->SetActive(true);
        bar->SetTotal(static_cast<int>(kept.size()));
    }
    for (const Form& candidate : kept) {
        // Asked form by form just before showing, so a form already agreed to is skipped without
        // changing the screen or the progress bar.
        const bool agreed = co_await ConsentFormUserStatus(candidate.type).HasConsented();
        if (agreed) continue;
        ConsentForm& me = Alive(self);
        // ShowFormStep and SendAnswers read the current form from this member, so it must be set
        // before the step starts.
        me.form = candidate;
        if (auto* bar = me.progressBar.Get()) bar->IncrementCurrent();
        if (auto* switcher = me.GetComponentInParent<ScreenSwitcher>(true)) {
            engine::Task<void> screen = switcher->ShowScreen(ScreenType::Consent);
            co_await screen;
        }
        // Checked again because the form may have gone while the screen was switching.
        engine::Task<void> step = Alive(self).ShowFormStep();
        co_await step;
    }
}

engine::Task<void> ConsentForm::ShowFormStep() {
    const engine::Ref<ConsentForm> self(this);
    // Must come before SetActive, since Awake may run during activation and reads this flag.
    showing_ = true;
    gameObject()->SetActive(true);
    if (auto* deny = denyButton.Get()) deny->gameObject()->SetActive(true);
    if (auto* parent = checkmarkParent.Get()) parent->SetActive(true);
    // Undo what a decline shown earlier changed on the accept button.
    if (auto* accept = acceptButton.Get(); accept && haveAcceptColors_) accept->colors = acceptColors_;
    SceneLocalization::Localize(*gameObject());

    // Requires form to hold a value; ShowForms assigns it before each step.
    const Form& shown = *form;
    if (auto* h = header.Get()) h->SetText(shown.title);
    ConsentFormView::ShowContent(content.Get(), scrollRect.Get(), shown.content);
    ConsentFormView::BuildCheckmarks(
        shown, checkmarkParent.Get(), nullptr, togglesByName, isRequiredByToggle, [self] {
            if (auto* me = self.Get())
                me->Validate(ConsentFormView::AllRequiredChecked(me->isRequiredByToggle));
        });
    // Gives the accept button its state for this form, replacing whatever the previous form left.
    Validate(ConsentFormView::AllRequiredChecked(isRequiredByToggle));

    // Left over from an earlier form, a set flag would end the wait below before the player had
    // chosen.
    accepted_ = declined_ = false;
    if (auto* accept = acceptButton.Get()) {
        // The same button serves each form, so handlers from earlier steps are removed before
        // adding this one.
        accept->onClick.RemoveAllListeners();
        accept->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->accepted_ = true;
        });
    }
    if (auto* deny = denyButton.Get()) {
        deny->onClick.RemoveAllListeners();
        deny->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->declined_ = true;
        });
    }
    while (!accepted_ && !declined_) {
        co_await engine::NextFrame();
        // The liveness check has to precede reading the flags, which live in the form itself.
        ConsentForm& me = Alive(self);
        if (me.accepted_ || me.declined_) break;
    }
    ConsentForm& me = Alive(self);
    // If both buttons were pressed within the same frame, the decline wins.
    if (me.accepted_ && !me.declined_) {
        engine::Task<void> sending = me.SendAnswers();
        co_await sending;
        co_return;
    }
    // ShowDeclined finishes by throwing, so control never returns normally from this await.
    engine::Task<void> declined = me.ShowDeclined();
    co_await declined;
}

void ConsentForm::Validate(bool isValid) {
    // Text, colour and size change together: the longer hint for unfinished boxes is set in 30
    // instead of 40.
    if (auto* t = acceptButtonText.Get()) {
        t->SetText(AuthText::Get(isValid ? "Accept" : "AcceptAllFields"));
        t->color = isValid ? engine::Color::white() : engine::Color::black();
        t->fontSize = isValid ? 40 : 30;
    }
    if (auto* b = acceptButton.Get()) b->SetInteractable(isValid);
}

engine::Task<void> ConsentForm::SendAnswers() {
    if (!form) throw std::runtime_error("Expected consent form, but none was found.");
    std::vector<ResponseCheckmark> answers;
    for (const auto& [name, toggle] : togglesByName) {
        ResponseCheckmark answer;
        answer.name = name;
        // A toggle that no longer exists counts as unchecked.
        answer.status = toggle.Get() && toggle.Get()->isOn();
        answer.gameVersionId = gameId;
        answer.type = form->type;
        answers.push_back(std::move(answer));
    }
    // Sent even when the form had no boxes, in which case the list is empty.
    engine::Task<void> sent = ConsentFormUserChoices(std::move(answers)).Send();
    co_await sent;
}

engine::Task<void> ConsentForm::ShowDeclined() {
    const engine::Ref<ConsentForm> self(this);
    if (auto* h = header.Get()) h->SetText(AuthText::Get("ChosenToDeclineHeader"));
    ConsentFormView::ShowContent(content.Get(), scrollRect.Get(), AuthText::Get("ChosenToDeclineBody"));
    if (auto* bar = progressBar.Get()) bar->gameObject()->SetActive(false);
    if (auto* deny = denyButton.Get()) deny->gameObject()->SetActive(false);
    if (auto* parent = checkmarkParent.Get()) parent->SetActive(false);
    if (auto* accept = acceptButton.Get()) {
        // Primary, Light, Dark, Disabled, as ButtonStyle paints an accept button.
        const auto c = ColorSchemes::GetColors(ColorSchemes::AcceptColor);
        accept->colors.normalColor = engine::Color::FromBytes(c[0].r, c[0].g, c[0].b, c[0].a);
        accept->colors.pressedColor = engine::Color::FromBytes(c[1].r, c[1].g, c[1].b, c[1].a);
        accept->colors.highlightedColor = engine::Color::FromBytes(c[2].r, c[2].g, c[2].b, c[2].a);
        accept->colors.disabledColor = engine::Color::FromBytes(c[3].r, c[3].g, c[3].b, c[3].a);
        if (auto* t = acceptButtonText.Get()) {
            t->SetText(AuthText::Get("Acknowledged"));
            t->color = engine::Color::white();
            t->fontSize = 40;
        }
        accept->SetInteractable(true);
        // Drops the handler that meant acceptance, so the next click only acknowledges the
        // decline.
        accept->onClick.RemoveAllListeners();
    }
    ShowLoader(false);
    // Shared with the click handler, which can stay on the button after this coroutine has been
    // unwound.
    auto acknowledged = std::make_shared<bool>(false);
    if (auto* accept = acceptButton.Get())
        accept->onClick.AddListener([acknowledged] { *acknowledged = true; });
    while (!*acknowledged) {
        co_await engine::NextFrame();
        // Called only for its throw, which ends the wait if the form is destroyed.
        Alive(self);
    }
    if (auto* accept = Alive(self).acceptButton.Get()) accept->onClick.RemoveAllListeners();
    throw ConsentFormDeclinedException();
}

}  // namespace Orv::Authentication
