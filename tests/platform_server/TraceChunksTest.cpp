// Input trace chunks, as the game sends them through the buffered path: checked on arrival,
// filed per research session once however often they come, and put back together only when the
// trace is complete.
#include "platform_server/PlatformStores.h"
#include "platform_server/RequestError.h"
#include "platform_server/RowConverter.h"
#include "platform_server/TraceAssembler.h"
#include "platform_server/ZipArchive.h"
#include "tests/support/TestStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace platform_server;

namespace {

// Scratch directory tied to the object's lifetime: created in the constructor, removed with its
// contents in the destructor, so a test that fails half way still leaves nothing behind.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and the path is taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-trace-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~TempFolder() {
        // Passing an error code makes remove_all report a failed delete there instead of throwing
        // filesystem_error, which would end the process if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::string Crc(const std::string& text) {
    char hex[16];
    // Zero-padded to eight lower-case hex digits, so a checksum of 0x1f becomes "0000001f"; with
    // the terminator that takes 9 of the 16 bytes.
    std::snprintf(hex, sizeof hex, "%08x", ZipArchive::Crc32(text));
    return hex;
}

struct Chunk {
    std::string trace;
    std::int64_t index;
    bool last;
    std::string text;
    std::string crc;  // empty: the text's own
};

class TraceChunks : public ::testing::Test {
protected:
    // Runs once before each test through gtest and again by hand for each row of the refusal
    // table, so it has to drop the previous store first. The counter gives each call a new name,
    // store1.db and then store2.db, and no chunk carries over.
    void SetUp() override {
        database.reset();
        store.reset();
        database = std::make_unique<test_support::TestStore>(folder.path /
                                                             ("store" + std::to_string(++opened) + ".db"));
        store = OpenPlatformStore(database->Location(), std::make_shared<SchemaRegistry>());
        session = store->OpenSession(NewSession{"digest", 42, "install", {}, {}, {}, {}});
    }
    // Files one chunk as a save request of its own, straight into the store without RowConverter.
    // That is how a row with a wrong checksum can get in and be left for the assembler to find.
    void Save(const Chunk& chunk) {
        SaveRequest request;
        request.sessionId = session;
        request.gameId = 42;
        request.installId = "install";
        request.receivedAt = "2027-01-02T00:00:00.000Z";
        SaveItem item;
        item.row = TraceChunkRow{chunk.trace, chunk.index,
                                 chunk.last,  chunk.crc.empty() ? Crc(chunk.text) : chunk.crc,
                                 chunk.text,  "key-digest"};
        item.clientTime = 1;
        request.items.push_back(std::move(item));
        store->Save(request);
    }
    // Returns the reason for an Incomplete trace, or an empty text if assembly succeeds. Other
    // exceptions pass through and fail the test.
    std::string Refusal(const std::optional<std::string>& trace = std::nullopt) {
        try {
            TraceAssembler::Assemble(*store, session, trace);
        } catch (const TraceAssembler::Incomplete& e) {
            return e.what();
        }
        return "";
    }

    // Declared before the database and the store, so it is destroyed after them: the files are
    // removed only once both are gone.
    TempFolder folder;
    int opened = 0;
    std::unique_ptr<test_support::TestStore> database;
    std::unique_ptr<PlatformStore> store;
    std::int64_t session = 0;
};

TEST_F(TraceChunks, AreFiledOnceAndPutBackTogetherInChunkOrder) {
    // Chunk 1 goes in before chunk 0, so the expected text can only come from ordering by index,
    // not by arrival.
    Save({"run-a", 1, false, "f 2 #b\n", ""});
    Save({"run-a", 0, false, "velmora-trace 1\nf 1 #a\n", ""});
    // A chunk sent again after a lost answer: the first copy stays.
    Save({"run-a", 0, false, "velmora-trace 1\nother\n", ""});
    Save({"run-a", 2, true, "end quit #c\n", ""});
    const auto trace = TraceAssembler::Assemble(*store, session);
    EXPECT_EQ(trace.name, "run-a");
    // Four saves, but chunk 0 came twice and counts once.
    EXPECT_EQ(trace.chunks, 3);
    EXPECT_EQ(trace.text, "velmora-trace 1\nf 1 #a\nf 2 #b\nend quit #c\n");
}

TEST_F(TraceChunks, AnIncompleteOrDamagedTraceIsRefusedSayingWhy) {
    const std::string head = "velmora-trace 1\n";
    const struct {
        const char* name;
        std::vector<Chunk> chunks;
        const char* refusal;
    } cases[] = {
        {"nothing delivered", {}, "delivered no trace chunks"},
        {"a gap", {{"r", 0, false, head, ""}, {"r", 2, true, "x\n", ""}}, "chunk 1 is missing"},
        {"the first missing", {{"r", 1, true, head, ""}}, "chunk 0 is missing"},
        {"no last chunk yet", {{"r", 0, false, head, ""}, {"r", 1, false, "x\n", ""}}, "has not arrived yet"},
        {"a damaged chunk",
         {{"r", 0, false, head, ""}, {"r", 1, true, "x\n", "00000000"}},
         "does not match its checksum"},
        {"chunks after the last", {{"r", 0, true, head, ""}, {"r", 1, false, "x\n", ""}}, "marked last"},
        {"not a trace", {{"r", 0, true, "hello\n", ""}}, "does not start as an input trace"},
        {"two traces", {{"r", 0, true, head, ""}, {"s", 0, true, head, ""}}, "pick one with --trace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has prepared the fixture only once for the whole test; without this call the
        // chunks of earlier rows would mix into the next case.
        SetUp();
        for (const auto& chunk : c.chunks) Save(chunk);
        // An empty text from Refusal contains none of the expected phrases, so a trace that is
        // wrongly accepted fails here too.
        EXPECT_NE(Refusal().find(c.refusal), std::string::npos) << Refusal();
    }
    // Of two, the one asked for.
    EXPECT_EQ(TraceAssembler::Assemble(*store, session, "s").text, head);
    EXPECT_NE(Refusal("t").find("no trace named t"), std::string::npos);
}

TEST(TraceChunkItems, ALabelledTraceItemIsCheckedAndBecomesAChunk) {
    SchemaRegistry schema;
    RowConverter converter(schema);
    // Builds a labelled item that is valid apart from what the caller changes: checksum, byte
    // count or trace name.
    auto item = [&](const std::string& crc, std::int64_t bytes,
                    const std::string& trace = "20270102T000000Z-1a2b") {
        const nlohmann::json value{{"trace", trace},
                                   {"chunk", 3},
                                   {"last", true},
                                   {"bytes", bytes},
                                   {"crc32", crc},
                                   {"text", "f 1 #x\n"},
                                   {"key", "0123456789abcdef0123"}};
        return converter.Convert("string", {{"label", "velmora.trace"}, {"value", value.dump()}}, 5, 1.0, "");
    };
    // The text "f 1 #x\n" is 7 bytes long, counting the line break, so both the count and the
    // checksum agree with it.
    const SaveItem good = item(Crc("f 1 #x\n"), 7);
    const auto* chunk = std::get_if<TraceChunkRow>(&good.row);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->chunk, 3);
    EXPECT_TRUE(chunk->last);
    EXPECT_EQ(chunk->text, "f 1 #x\n");
    // Each of these three calls spoils one argument and keeps the others valid: the checksum, then
    // the count (6 for 7 bytes), then a trace name with path characters.
    EXPECT_THROW(item("00000000", 7), RequestError);
    EXPECT_THROW(item(Crc("f 1 #x\n"), 6), RequestError);
    EXPECT_THROW(item(Crc("f 1 #x\n"), 7, "../x"), RequestError);
    // Other labels stay events.
    EXPECT_TRUE(std::holds_alternative<LabelledEventRow>(
        converter.Convert("string", {{"label", "other"}, {"value", "v"}}, 5, 1.0, "").row));
}

}  // namespace
