/*
 * Runs a table of UTF-8 strings through ToUpper and CapitalizeFirstLetter and compares both
 * results with the row's expected texts, malformed bytes included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/TextCase.h"

namespace {

TEST(TextCase, UpperCasesTheLettersOfTheGamesLanguages) {
    struct Case {
        std::string text, upper, capitalized;
    };
    // CapitalizeFirstLetter looks at the first character alone, so "¿continuar?" comes back
    // unchanged. ß has no change in upper case. The \xFF literals are split because a hex escape
    // swallows every hex digit after it, and b is one.
    for (const auto& c : std::vector<Case>{
             {"", "", ""},
             {"continue?", "CONTINUE?", "Continue?"},
             {"fødevaresikkerhed på æbler", "FØDEVARESIKKERHED PÅ ÆBLER", "Fødevaresikkerhed på æbler"},
             {"¿continuar? añadir limón", "¿CONTINUAR? AÑADIR LIMÓN", "¿continuar? añadir limón"},
             {"rückmeldung für straße", "RÜCKMELDUNG FÜR STRAßE", "Rückmeldung für straße"},
             {"été à noël ÿ", "ÉTÉ À NOËL Ÿ", "Été à noël ÿ"},
             {"hősök útján ű", "HŐSÖK ÚTJÁN Ű", "Hősök útján ű"},
             {"știință țară ąłż", "ȘTIINȚĂ ȚARĂ ĄŁŻ", "Știință țară ąłż"},
             {"καλημέρα σας ώρα", "ΚΑΛΗΜΈΡΑ ΣΑΣ ΏΡΑ", "Καλημέρα σας ώρα"},
             {"ÆØÅ 75 °C", "ÆØÅ 75 °C", "ÆØÅ 75 °C"},
             {"a\xFF"
              "b",
              "A\xFF"
              "B",
              "A\xFF"
              "b"},                     // not UTF-8: the byte passes
             {"\xC3", "\xC3", "\xC3"},  // a cut-off sequence
         }) {
        // The input is streamed so that a failure names its row.
        EXPECT_EQ(Orv::TextCase::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(Orv::TextCase::CapitalizeFirstLetter(c.text), c.capitalized) << c.text;
    }
}

}  // namespace
