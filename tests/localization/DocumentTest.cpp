/*
 * Checks a container that keeps sheets in insertion order and finds them by name or index, and the
 * JSON form of the collection that lists documents. The container tests build tiny sheets whose
 * first cell repeats their name, so a lookup can be checked by content as well as by position.
 * Setting, concatenating and clearing are followed by reads through the count, the name list or
 * iteration. The JSON test parses text, compares it after a round trip, and feeds in output types
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "localization/Document.h"
#include "localization/DocumentInfoCollection.h"

namespace {

using Orv::GoogleSheet::Document;
using Orv::GoogleSheet::DocumentInfoCollection;
using Orv::GoogleSheet::Sheet;

Sheet Named(const std::string& name) {
    return Sheet(name, {Row{{name, "x"}}});
}

// Goes through the document's own iteration, so a test can compare that order with the order seen
// through indexes.
std::vector<std::string> Enumerated(const Document& document) {
    std::vector<std::string> names;
    for (const Sheet& sheet : document) names.push_back(sheet.name);
    return names;
}

TEST(Document, SetSheetsKeepsTheirOrder) {
    Document document;
    document.SetSheets({Named("old")});
    // The second call replaces the first list instead of appending to it, which is why "old" must
    // be gone below.
    document.SetSheets({Named("first"), Named("second"), Named("third")});
    EXPECT_EQ(document.GetSheetCount(), 3u);
    EXPECT_EQ(document.GetSheet(0).name, "first");
    EXPECT_EQ(document.GetSheet(2).name, "third");
    EXPECT_EQ(document.GetSheet("second").rows[0].cells[0], "second");
    EXPECT_FALSE(document.ContainsSheet("old"));
    EXPECT_EQ(Enumerated(document), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Document, FetchingAMissingSheetFails) {
    Document document;
    document.SetSheets({Named("only")});
    EXPECT_THROW(document.GetSheet("other"), std::out_of_range);
    // With one sheet, index 1 is the first invalid one; it must throw just as an unknown name
    // does.
    EXPECT_THROW(document.GetSheet(1), std::out_of_range);
    document.Clear();
    EXPECT_EQ(document.GetSheetCount(), 0u);
    EXPECT_FALSE(document.ContainsSheet("only"));
    EXPECT_THROW(document.GetSheet(0), std::out_of_range);
}

TEST(Document, ConcatenateAddsTheOtherSheetsInOrder) {
    Document a, b;
    a.SetSheets({Named("a")});
    b.SetSheets({Named("b1"), Named("b2")});
    a.ConcatenateWith(b);
    EXPECT_EQ(a.sheetNames, (std::vector<std::string>{"a", "b1", "b2"}));
    EXPECT_EQ(a.GetSheet(2).name, "b2");
}

TEST(Document, ConcatenateStopsAtADuplicateNameKeepingEarlierSheets) {
    Document a, b;
    a.SetSheets({Named("shared")});
    // Sheets are taken over one at a time: "new" is added, "shared" collides and throws, and
    // "after" is not reached. The failed call is not rolled back, so a caller that catches the
    // error holds a partly extended document.
    b.SetSheets({Named("new"), Named("shared"), Named("after")});
    try {
        a.ConcatenateWith(b);
        FAIL() << "a duplicate sheet name must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Could not concatenate document, there is a duplicate Sheet name!");
    }
    EXPECT_EQ(a.sheetNames, (std::vector<std::string>{"shared", "new"}));
    EXPECT_FALSE(a.ContainsSheet("after"));
}

TEST(DocumentInfoCollection, ReadsAndWritesItsJsonForm) {
    const auto json = nlohmann::json::parse(R"({
        "documentInfos": [{"path": "translations", "sheetNames": ["Menus", "SignIn"]}],
        "globalAssetInfo": {"parentFolder": "Orv", "document": "Orv/localization"},
        "outputType": "ConcatenateAllIntoOneSheet"})");
    auto collection = json.get<DocumentInfoCollection>();
    ASSERT_EQ(collection.documentInfos.size(), 1u);
    EXPECT_EQ(collection.documentInfos[0].sheetNames[1], "SignIn");
    EXPECT_TRUE(collection.globalAssetInfo.editable);  // absent: the default
    EXPECT_EQ(collection.outputType, DocumentInfoCollection::OutputType::ConcatenateAllIntoOneSheet);
    EXPECT_EQ(nlohmann::json(collection).get<DocumentInfoCollection>(), collection);

    EXPECT_EQ(DocumentInfoCollection{}.outputType,
              DocumentInfoCollection::OutputType::OneOutputForEachDocument);
    // The output type is accepted as a number as well as a name. Number 3 and the unknown name
    // "Zip" must throw instead of falling back to the default.
    EXPECT_EQ(nlohmann::json::parse(R"({"outputType": 1})").get<DocumentInfoCollection>().outputType,
              DocumentInfoCollection::OutputType::GatherAllSheetsIntoOneDocument);
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"outputType": "Zip"})").get<DocumentInfoCollection>());
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"outputType": 3})").get<DocumentInfoCollection>());
}

}  // namespace
