// JSON records: written in declaration order, read by name with defaults kept.
#include <gtest/gtest.h>

#include "engine/net/JsonParse.h"
#include "engine/net/JsonUtility.h"

namespace tessery::testing {
namespace {

using engine::JsonException;
using engine::JsonUtility;

// Checks how plain structs are written to JSON and read back, and which input is refused. A struct
// takes part by offering `VisitFields`, which hands each member and its JSON name to a visitor;
// the object is a template parameter, so one function can serve both a constant object being
// written and a changeable one being read. Members that are structs are visited the same way. The
// last test covers the parser's limit on nesting.
struct Inner {
    std::string image = "none";
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("image", self.image);
    }
};

// Declared in an order that is not alphabetical, so that a sorting writer shows.
struct Record {
    // The initial values matter: the reading test expects them wherever the text gives no value.
    std::string zeta = "z";
    int count = 7;
    bool flag = true;
    float ratio = 0.5f;
    Inner data;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        // The visitor meets the members in the order of these calls, so they have to match the
        // declarations above for the output to keep that order.
        field("zeta", self.zeta);
        field("count", self.count);
        field("flag", self.flag);
        field("ratio", self.ratio);
        field("data", self.data);
    }
};

TEST(JsonUtilityTest, WritesMembersInDeclarationOrderCompactly) {
    Record record;
    record.zeta = "say \"hi\"\\\n";
    // The quote, the backslash and the line break must come out as two-character escapes, with no
    // spaces between members.
    EXPECT_EQ(JsonUtility::ToJson(record),
              R"({"zeta":"say \"hi\"\\\n","count":7,"flag":true,"ratio":0.5,"data":{"image":"none"}})");
}

TEST(JsonUtilityTest, ReadsByNameKeepingDefaultsAndIgnoringUnknownMembers) {
    const auto record = JsonUtility::FromJson<Record>(
        R"({"extra":[1,2],"count":42,"data":{"image":"http://x/a.png","other":1},"zeta":null})");
    EXPECT_EQ(record.count, 42);
    EXPECT_EQ(record.data.image, "http://x/a.png");
    // A null counts as no value, so the default "z" stays.
    EXPECT_EQ(record.zeta, "z");
    EXPECT_TRUE(record.flag);
    EXPECT_FLOAT_EQ(record.ratio, 0.5f);
}

TEST(JsonUtilityTest, RoundTripsAnyText) {
    Record record;
    record.zeta = "quote \" backslash \\ tab \t line \n unicode \xC3\xA9";
    EXPECT_EQ(JsonUtility::FromJson<Record>(JsonUtility::ToJson(record)).zeta, record.zeta);
}

TEST(JsonUtilityTest, TextThatIsNotARecordThrows) {
    // Covers empty text, text that is not JSON, a root that is not an object, members of the wrong
    // type and an object left unclosed. All must surface as the same exception type.
    for (const char* text :
         {"", "<html>", "[1,2]", "\"text\"", R"({"count":"seven"})", R"({"data":"flat"})", R"({"count":1)"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonUtility::FromJson<Record>(text), JsonException);
    }
}

struct Bytes {
    // Narrower than `int`, so a check made for `int` alone would let 300 through.
    uint8_t level = 0;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("level", self.level);
    }
};

// Numbers are never narrowed: 4294967297 once read as 1 and 300 as 44.
TEST(JsonUtilityTest, NumbersOutOfTheirMembersRangeAreRefusedByName) {
    // In turn: 2^32 + 1, one below the lowest 32-bit value, 2^64 - 1, a number too large for a
    // float, and a fraction meant for an integer.
    for (const char* text : {R"({"count":4294967297})", R"({"count":-2147483649})", R"({"count":18446744073709551615})",
                             R"({"ratio":1e300})", R"({"count":1.5})"}) {
        SCOPED_TRACE(text);
        try {
            JsonUtility::FromJson<Record>(text);
            ADD_FAILURE() << "read";
        } catch (const JsonException& e) {
            // Skips the opening brace and quote and takes four letters, "coun" or "rati", so the
            // message has to name the member at fault.
            EXPECT_NE(std::string(e.what()).find(std::string(text).substr(2, 4)), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(JsonUtility::FromJson<Bytes>(R"({"level":300})"), JsonException);
    EXPECT_THROW(JsonUtility::FromJson<Bytes>(R"({"level":-1})"), JsonException);
    // The ends of a range are still accepted: 255 for a byte and, below, the lowest 32-bit
    // integer.
    EXPECT_EQ(JsonUtility::FromJson<Bytes>(R"({"level":255})").level, 255);
    EXPECT_EQ(JsonUtility::FromJson<Record>(R"({"count":-2147483648})").count, -2147483648);
}

// Walking, copying or printing a value recurses once per level: deep text is refused unparsed.
TEST(JsonParseTest, TextNestedDeeperThanTheCapIsRefused) {
    // A depth of 3 gives "[[[]]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_FALSE(engine::JsonParse::Parse(nested(64)).is_discarded());
    // `Parse` reports refusal by a discarded value, `ParseOrThrow` by an exception. The cap lies
    // exactly between 64 and 65.
    EXPECT_TRUE(engine::JsonParse::Parse(nested(65)).is_discarded());
    EXPECT_TRUE(engine::JsonParse::Parse(nested(200000)).is_discarded());
    EXPECT_THROW(engine::JsonParse::ParseOrThrow("{\"a\":" + nested(100000) + "}"), JsonException);
    // Brackets inside text, escaped quotes included, are no nesting.
    const std::string text = "{\"a\":\"\\\"" + std::string(1000, '[') + "\"}";
    EXPECT_FALSE(engine::JsonParse::Parse(text).is_discarded());
    EXPECT_THROW(JsonUtility::FromJson<Record>("{\"data\":" + nested(100000) + "}"), JsonException);
}

}  // namespace
}  // namespace tessery::testing
