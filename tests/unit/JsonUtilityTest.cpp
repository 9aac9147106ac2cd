// JSON records: written in declaration order, read by name with defaults kept.
#include <gtest/gtest.h>

#include "engine/net/JsonUtility.h"

namespace tessery::testing {
namespace {

using engine::JsonException;
using engine::JsonUtility;

struct Inner {
    std::string image = "none";
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("image", self.image);
    }
};

// Declared in an order that is not alphabetical, so that a sorting writer shows.
struct Record {
    std::string zeta = "z";
    int count = 7;
    bool flag = true;
    float ratio = 0.5f;
    Inner data;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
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
    EXPECT_EQ(JsonUtility::ToJson(record),
              R"({"zeta":"say \"hi\"\\\n","count":7,"flag":true,"ratio":0.5,"data":{"image":"none"}})");
}

TEST(JsonUtilityTest, ReadsByNameKeepingDefaultsAndIgnoringUnknownMembers) {
    const auto record = JsonUtility::FromJson<Record>(
        R"({"extra":[1,2],"count":42,"data":{"image":"http://x/a.png","other":1},"zeta":null})");
    EXPECT_EQ(record.count, 42);
    EXPECT_EQ(record.data.image, "http://x/a.png");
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
    for (const char* text : {"", "<html>", "[1,2]", "\"text\"", R"({"count":"seven"})", R"({"data":"flat"})",
                             R"({"count":1)"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonUtility::FromJson<Record>(text), JsonException);
    }
}

}  // namespace
}  // namespace tessery::testing
