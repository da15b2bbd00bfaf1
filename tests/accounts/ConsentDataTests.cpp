// The consent client: fetching the forms of every language, asking what was agreed to, and
// sending answers in the platform's exact form.
#include <gtest/gtest.h>

#include "accounts/ConsentFormData.h"
#include "accounts/ConsentFormUserChoices.h"
#include "accounts/ConsentFormUserStatus.h"
#include "accounts/Form.h"
#include "accounts/InternalErrorException.h"
#include "tests/accounts/AuthPanelFixture.h"
#include "tests/accounts/ConsentPlatform.h"

namespace accounts_test {
namespace {

using Orv::Authentication::ConsentFormData;
using Orv::Authentication::ConsentFormUserChoices;
using Orv::Authentication::ConsentFormUserStatus;
using Orv::Authentication::Form;
using Orv::Authentication::ResponseCheckmark;

// Runs the consent client against a platform held in memory and checks both directions: the forms
// it fetches, and the questions and answers it sends. The fixture offers an account form with one
// required box and a tos form without boxes, and leaves game out so that an absent form is covered
// too. A test starts a task, drives it with Finish, then reads its result or the calls the
// platform recorded. ErrorCode turns a failed task into a number to compare.
class ConsentDataTest : public AuthPanelTest {
public:
    ConsentDataTest() {
        consent->forms["account"] = ConsentPlatform::MakeForm("account", {{"data", true}});
        consent->forms["tos"] = ConsentPlatform::MakeForm("tos", {});
    }
    // The error code the task failed with (0 when it did not fail with an internal error).
    template <class T>
    static int ErrorCode(engine::Task<T>& task, std::string* inner = nullptr) {
        // GetResult brings the task's failure out as an exception, so the task must have finished
        // before this is called. inner is written only when an internal error is caught; otherwise
        // the caller's string keeps what it held.
        try {
            task.GetResult();
        } catch (const Orv::InternalErrorException& e) {
            if (inner) *inner = e.InnerMessage();
            return e.errorCode();
        } catch (...) {
        }
        return 0;
    }
};

TEST_F(ConsentDataTest, FetchAsksForEveryLanguageInTheDeclaredOrderAndKeepsEachUnderItsCode) {
    // Each reply puts the language code it was asked for into the account title, so a form kept
    // under the wrong code shows up below as a wrong title.
    consent->formReply = [&](const std::string& code) {
        nlohmann::json package = consent->Package();
        package["consents"]["account"]["title"] = "Title in " + code;
        return package.dump();
    };
    auto fetched = ConsentFormData::Fetch();
    Finish(fetched);
    const ConsentFormData data = fetched.GetResult();
    const auto calls = consent->CallsTo("/consent/get");
    ASSERT_EQ(calls.size(), 10u);
    // Call i must ask for the enum value i. Adding, removing or reordering a language therefore
    // changes what this test expects, including the count of ten above.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].fields.at("language"),
                  Orv::Localization::LanguageToCode(static_cast<Orv::LocalizationLanguage>(i)));
        EXPECT_EQ(calls[i].fields.at("gameId"), "42");
        EXPECT_EQ(calls[i].fields.at("useUnityHtml"), "True");
        const std::string code = calls[i].fields.at("language");
        EXPECT_EQ(data.languageToForms.at(code).account->title, "Title in " + code);
    }
    EXPECT_EQ(data.forms().account->title, "Title in en-US") << "the current language's forms";
    EXPECT_EQ(data.forms().account->checkboxes.at(0).name, "data");
    EXPECT_TRUE(data.forms().account->checkboxes.at(0).required);
    EXPECT_TRUE(data.forms().tos->checkboxes.empty());
    // The package has no game key, so the optional stays empty, while tos is present and merely
    // has no boxes.
    EXPECT_FALSE(data.forms().game.has_value());
    EXPECT_FALSE(data.hasConsentedToAccount || data.hasConsentedToGame || data.hasConsentedToTermsOfService);
}

TEST_F(ConsentDataTest, FetchAndSendFailuresCarryTheirErrorCodes) {
    struct Case {
        std::function<void()> setUp;
        int code;
        std::string inner;
    };
    // Three ways to fail: a connection error gives 121, a reply with neither status nor consents
    // gives 129, and a status other than success gives 132 with that status as the inner message.
    for (const auto& c : std::vector<Case>{
             {[&] { consent->failForms = true; }, 121, ""},
             {[&] { consent->formReply = [](const std::string&) { return std::string("{}"); }; }, 129, ""},
             {[&] {
                  consent->formReply = [](const std::string&) {
                      return std::string(R"({"status": "no_forms"})");
                  };
              },
              132, "no_forms"},
         }) {
        SCOPED_TRACE(c.code);
        // setUp changes one thing only, so each case first gets a platform that answers normally.
        // The calls are cleared as well, because the count below must cover this case alone.
        consent->failForms = false;
        consent->formReply = nullptr;
        consent->calls.clear();
        c.setUp();
        auto fetched = ConsentFormData::Fetch();
        Finish(fetched);
        std::string inner;
        EXPECT_EQ(ErrorCode(fetched, &inner), c.code);
        if (!c.inner.empty()) {
            EXPECT_EQ(inner, c.inner);
        }
        EXPECT_EQ(consent->CallsTo("/consent/get").size(), 1u) << "the first failure ends the fetch";
    }
    // da-DA is the first language asked for, and each failed fetch ends with its first request.
    EXPECT_TRUE(log.Contains("Error while getting the consent forms for id 42 language da-DA."));

    // A response with HTTP status 200 still counts as failed when the status in its body is not
    // success.
    consent->updateStatus = "not_allowed";
    auto sent = ConsentFormUserChoices({}).Send();
    Finish(sent);
    std::string inner;
    EXPECT_EQ(ErrorCode(sent, &inner), 130);
    EXPECT_EQ(inner, "not_allowed");
}

TEST_F(ConsentDataTest, AnswersGoOutAsCompactJsonInTheWireOrderWithTheSession) {
    Store(SignedIn("the-token", false));
    std::vector<ResponseCheckmark> answers(2);
    answers[0].name = "data";
    answers[0].status = true;
    answers[0].required = true;  // never sent as true
    answers[0].gameVersionId = 42;
    answers[0].type = "account";
    // status is left at its default here and goes out as false: a box the player did not tick is
    // sent along, not dropped.
    answers[1].name = "newsletter";
    answers[1].gameVersionId = 42;
    answers[1].type = "account";
    auto sent = ConsentFormUserChoices(answers).Send();
    Finish(sent);
    EXPECT_FALSE(sent.IsFaulted());
    const auto calls = consent->CallsTo("/consent/update");
    ASSERT_EQ(calls.size(), 1u);
    // The text is compared whole and not parsed, so the order of the members and the absence of
    // spaces both count.
    EXPECT_EQ(
        calls[0].fields.at("consents"),
        R"([{"name":"data","status":true,"required":false,"gameVersionId":42,"type":"account"},)"
        R"({"name":"newsletter","status":false,"required":false,"gameVersionId":42,"type":"account"}])");
    // Comparing the whole map also catches a field too many. The consents text is taken from the
    // call itself because it was checked just above.
    EXPECT_EQ(calls[0].fields, (ConsentPlatform::Fields{{"sessionToken", "the-token"},
                                                        {"language", "en-US"},
                                                        {"consents", calls[0].fields.at("consents")},
                                                        {"authType", "wp"},
                                                        {"mturkId", ""}}));
}

TEST_F(ConsentDataTest, AgreementChecksAskPerTypeAndAnEmptyEmailAnswersNoWithoutAsking) {
    // Nobody signed in: no request, every answer false.
    ConsentFormData data;
    auto update = data.UpdateConsentStatus();
    Finish(update);
    EXPECT_TRUE(consent->CallsTo("/consent/hasConsented").empty());
    EXPECT_FALSE(data.hasConsentedToAccount || data.hasConsentedToGame || data.hasConsentedToTermsOfService);

    Store(SignedIn());
    consent->agreed = {{"account", true}, {"game", false}, {"tos", true}};
    // The same object is asked again, so its flags must follow the platform's new answers and not
    // keep the earlier ones.
    auto again = data.UpdateConsentStatus();
    Finish(again);
    EXPECT_TRUE(data.hasConsentedToAccount);
    EXPECT_FALSE(data.hasConsentedToGame);
    EXPECT_TRUE(data.hasConsentedToTermsOfService);
    const auto calls = consent->CallsTo("/consent/hasConsented");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(
        calls[0].fields,
        (ConsentPlatform::Fields{
            {"gameId", "42"}, {"email", "player@example.test"}, {"language", "en-US"}, {"type", "account"}}));

    // A panel worker has no e-mail but is asked about by worker id.
    WriteSettings({"mturk_token"});
    // Without a session there is no e-mail left to send, and the worker id alone says who is asked
    // about.
    Auth::session(std::nullopt);
    Auth::workerId(std::string("WORKER7"));
    // Drops the three requests made above, so that the count of one covers only the worker's
    // question.
    consent->calls.clear();
    auto worker = ConsentFormUserStatus("game").HasConsented();
    Finish(worker);
    ASSERT_EQ(consent->CallsTo("/consent/hasConsented").size(), 1u);
    const auto fields = consent->CallsTo("/consent/hasConsented")[0].fields;
    // This call spells its fields auth_type and mturk_id, while /consent/update uses authType and
    // mturkId.
    EXPECT_EQ(fields.at("auth_type"), "mturk");
    EXPECT_EQ(fields.at("mturk_id"), "WORKER7");
    EXPECT_EQ(fields.at("email"), "");
}

TEST(ConsentFormText, AnEmptyLineBetweenParagraphsShowsAsOneBreak) {
    // Each pair of line breaks becomes one, and the result is not reduced again: four breaks are
    // two pairs and leave two. A single break has no partner and stays.
    for (const auto& [given, shown] : std::vector<std::pair<std::string, std::string>>{
             {"One.\n\nTwo.", "One.\nTwo."},
             {"One.\n\n\n\nTwo.", "One.\n\nTwo."},
             {"One.\nTwo.", "One.\nTwo."},
             {"", ""},
         })
        EXPECT_EQ(Form::ContentAsShown(given), shown) << given;
}

}  // namespace
}  // namespace accounts_test
