// The localized dropdowns of the create-account screen and the profile panel: the choices they
// offer, the option keys they answer, and the label that stands in for them in view mode.
#include <gtest/gtest.h>

#include "accounts/CreateAccountYearDropdown.h"
#include "accounts/LocalizedDropdown.h"
#include "accounts/ProfileDayDropdown.h"
#include "accounts/ProfileMonthDropdown.h"
#include "accounts/ProfileYearDropdown.h"
#include "engine/ui/Dropdown.h"
#include "tests/accounts/AuthPanelFixture.h"

namespace accounts_test {
namespace {

using Orv::Authentication::CreateAccountYearDropdown;
using Orv::Authentication::LocalizedDropdown;
using Orv::Authentication::ProfileDayDropdown;
using Orv::Authentication::ProfileMonthDropdown;
using Orv::Authentication::ProfileYearDropdown;

// Builds bare dropdowns in the scene without loading the panel layout, so each test sets only the
// fields it depends on.
class LocalizedDropdownTest : public AuthPanelTest {
public:
    // A dropdown with a label, as the layouts make them.
    template <class T>
    T& Make(const std::string& name) {
        // The label gets a scene object of its own because edit mode and view mode switch whole
        // objects: on a shared object, hiding the label would hide the dropdown too.
        engine::SceneObject* o = world.CreateObject(name);
        auto* d = o->AddComponent<engine::ui::Dropdown>();
        auto* label = world.CreateWith<engine::ui::Text>(name + " label");
        T* made = o->AddComponent<T>();
        // The links are set after the component is added, and a test must still call
        // InitializeAndFillOptions before it reads any choices.
        made->dropdown = d;
        made->text = label;
        return *made;
    }
    static std::vector<std::string> Choices(LocalizedDropdown& d) {
        std::vector<std::string> texts;
        for (const auto& o : d.dropdown.Get()->options) texts.push_back(o.text);
        return texts;
    }
    static void Select(LocalizedDropdown& d, int index) {
        // The value is set without a notification, so the label has to be refreshed by the next
        // call; without it the label could still show the earlier choice.
        d.dropdown.Get()->SetValueWithoutNotify(index);
        d.UpdateLabel();
    }
    static std::string Label(LocalizedDropdown& d) { return d.text.Get()->text(); }
    // Expected years are counted from the same current year the dropdown uses, so the tests hold
    // in whatever year they run.
    static int Year() { return CreateAccountYearDropdown::CurrentYear(); }
};

TEST_F(LocalizedDropdownTest, TheCreateAccountYearsStartAtTheYoungestAgeAllowedBehindAPlaceholder) {
    auto& years = Make<CreateAccountYearDropdown>("Year");
    years.defaultText = "YearOfBirth";
    years.InitializeAndFillOptions();
    const auto choices = Choices(years);
    // Both ends count: ages 18 to 100 are 100 - 18 + 1 = 83 years, plus the placeholder. The check
    // is fatal because the lines below index into the list.
    ASSERT_EQ(choices.size(), 84u) << "the placeholder and 83 years";
    EXPECT_EQ(choices.front(), Text("YearOfBirth"));
    EXPECT_EQ(choices[1], std::to_string(Year() - 18));
    EXPECT_EQ(choices.back(), std::to_string(Year() - 100));
    EXPECT_EQ(years.GetYear(), 0) << "the placeholder is no year";
    // The placeholder takes index 0 and age 18 index 1, so index 3 is age 20.
    Select(years, 3);
    EXPECT_EQ(years.GetYear(), Year() - 20);
    years.SetSelectedValueTo(std::to_string(Year() - 30));
    EXPECT_EQ(years.GetYear(), Year() - 30);
}

// The test sets no options of its own, so the order checked here is the component's default one.
// Selection works on keys such as "female", while the player sees the translated text.
TEST_F(LocalizedDropdownTest, KeysAreOfferedByTheirTextsBehindAnEmptyChoice) {
    auto& gender = Make<LocalizedDropdown>("Gender");
    gender.InitializeAndFillOptions();
    EXPECT_EQ(Choices(gender),
              (std::vector<std::string>{"", Text("no-tell"), Text("female"), Text("male"), Text("other")}));
    EXPECT_EQ(gender.GetSelectedOption(), "");
    Select(gender, 2);
    EXPECT_EQ(gender.GetSelectedOption(), "female");
    EXPECT_EQ(Label(gender), Text("female"));

    // Selecting by key runs the other way: "male" is the third key, and the empty choice in front
    // of it makes that index 3.
    gender.SetSelectedValueTo("male");
    EXPECT_EQ(gender.GetSelectedOptionIndex(), 3);
    EXPECT_EQ(Label(gender), Text("male"));
    gender.SetSelectedValueTo("no such key");
    EXPECT_EQ(gender.GetSelectedOptionIndex(), 0) << "an unknown value selects the empty choice";
    EXPECT_EQ(Label(gender), "");

    gender.SwitchToEditMode();
    EXPECT_FALSE(gender.text.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(gender.dropdown.Get()->gameObject()->activeSelf());
    gender.SwitchToViewMode();
    EXPECT_TRUE(gender.text.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(gender.dropdown.Get()->gameObject()->activeSelf());

    // Filling again with a key that has no translation must throw and name that key. ADD_FAILURE
    // is reached only if nothing was thrown.
    gender.options = {"female", "NoSuchTranslationKey"};
    try {
        gender.FillOptions();
        ADD_FAILURE() << "a key without a text was offered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Localization error: missing string NoSuchTranslationKey");
    }
}

TEST_F(LocalizedDropdownTest, TheBirthDateLabelIsDayMonthYearWithZeroForAPartNotChosen) {
    auto& day = Make<ProfileDayDropdown>("Day");
    auto& month = Make<ProfileMonthDropdown>("Month");
    auto& year = Make<ProfileYearDropdown>("YearOfBirth");
    // The list type is spelled out because the three pointers have different types and a bare
    // brace list could not be deduced. Each dropdown gets links to all three, itself included,
    // since the label of one part shows the whole date.
    for (Orv::Authentication::ProfileBirthDropdown* d :
         std::initializer_list<Orv::Authentication::ProfileBirthDropdown*>{&day, &month, &year}) {
        d->dayDropdown = &day;
        d->monthDropdown = &month;
        d->yearDropdown = &year;
        d->InitializeAndFillOptions();
    }
    ASSERT_EQ(Choices(day).size(), 32u);
    EXPECT_EQ(Choices(day)[1], "1");
    EXPECT_EQ(Choices(day).back(), "31");
    ASSERT_EQ(Choices(month).size(), 13u);
    EXPECT_EQ(Choices(month).back(), "12");
    // Ages 16 to 100 are 85 years, two more than on the create-account screen, where the list
    // starts at 18.
    ASSERT_EQ(Choices(year).size(), 86u) << "the empty choice and 85 years";
    EXPECT_EQ(Choices(year)[1], std::to_string(Year() - 16));
    EXPECT_EQ(Choices(year).back(), std::to_string(Year() - 100));

    // The strings are what gets selected and d, m and y the numbers read back, 0 for a part not
    // chosen. A label stays empty when its own part is missing: with day 5 and no month, the day
    // label reads 5/0/year and the month label is empty.
    struct Case {
        std::string day, month, year, dayLabel;
        int d, m, y;
    };
    const std::string y30 = std::to_string(Year() - 30);
    for (const Case& c : std::vector<Case>{
             {"", "", "", "", 0, 0, 0},
             {"5", "", y30, "5/0/" + y30, 5, 0, Year() - 30},
             {"", "11", y30, "", 0, 11, Year() - 30},
             {"31", "12", "not a year", "31/12/0", 31, 12, 0},
         }) {
        SCOPED_TRACE(c.day + "/" + c.month + "/" + c.year);
        // The same dropdowns serve every row, so all three parts are set each time to replace the
        // row before.
        day.SetSelectedValueTo(c.day);
        month.SetSelectedValueTo(c.month);
        year.SetSelectedValueTo(c.year);
        // View mode comes after all three values are set, because each label also draws on the
        // other two parts.
        day.SwitchToViewMode();
        month.SwitchToViewMode();
        EXPECT_EQ(Label(day), c.dayLabel);
        // The row with no day but month 11 expects "0/11/" and the year here, although its day
        // label is empty.
        EXPECT_EQ(Label(month), c.m ? std::to_string(c.d) + "/" + c.month + "/" + std::to_string(c.y) : "");
        EXPECT_EQ(day.GetDay(), c.d);
        EXPECT_EQ(month.GetMonth(), c.m);
        EXPECT_EQ(year.GetYear(), c.y);
    }
}

}  // namespace
}  // namespace accounts_test
