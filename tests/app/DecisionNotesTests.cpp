// The decisions noted into a trace, read back and set against a replay's.
#include <gtest/gtest.h>

#include "app/DecisionNotes.h"

namespace {

using velmora::DecisionNotes;

TEST(DecisionNotes, TheLastNoteOfEachDecisionCountsAndOnlyChangesDiffer) {
    // A check decided twice (the later value stands), a star row that grew, and a note of
    // another kind, which is not a decision.
    const auto recorded =
        DecisionNotes::Fold({"d 1 702 finishedWithinTimeLimit 0", "s 1 cleanWorkshopStars 1 2",
                             "d 1 702 finishedWithinTimeLimit 1", "s 1 cleanWorkshopStars 2 2",
                             "d 1 701 rinseVegetable 0", "x something else"});
    EXPECT_EQ(recorded, (std::map<std::string, std::string>{{"1/702/finishedWithinTimeLimit", "right"},
                                                            {"1/stars/cleanWorkshopStars", "2/2"},
                                                            {"1/701/rinseVegetable", "wrong"}}));
    const auto replayed = DecisionNotes::Fold(
        {"d 1 702 finishedWithinTimeLimit 0", "s 1 cleanWorkshopStars 2 2", "d 1 703 rinseVegetable 1"});
    const auto comparison = DecisionNotes::Compare(recorded, replayed);
    std::vector<std::string> differing;
    for (const auto& row : comparison)
        if (row["differs"].get<bool>())
            differing.push_back(row["decision"].get<std::string>() + " " +
                                row["recorded"].get<std::string>() + " " +
                                row["replayed"].get<std::string>());
    EXPECT_EQ(differing, (std::vector<std::string>{"1/701/rinseVegetable wrong undecided",
                                                   "1/702/finishedWithinTimeLimit right wrong",
                                                   "1/703/rinseVegetable undecided right"}));
    EXPECT_EQ(comparison.size(), 4u);
    EXPECT_NE(DecisionNotes::ToText(comparison).find("3 of 4"), std::string::npos);
}

}  // namespace
