// Event analytics: the event JSON byte for byte, the cipher against known answers, and the
// local endpoint deciphering and storing what the client sends.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/net/WebRequest.h"
#include "tessery/other/OurAnalytics.h"
#include "tessery/other/QuenvaleAES.h"
#include "tests/support/Bytes.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tools/tessery-services/EventCipher.h"
#include "tools/tessery-services/EventStore.h"

namespace tessery::testing {
namespace {

using services::EventCipher;

struct EventCase {
    const char* name;
    EventProperties properties;
    const char* json;
};

TEST(OurAnalyticsJsonTest, EventJsonByteForByte) {
    // Properties keep the order they were given in, so "b" comes before "a". Apostrophes and
    // backslashes are removed, not escaped: the value it's a\b becomes its ab. An empty value
    // stays as an empty string, and the two bytes of the accented letter pass through unchanged.
    // That last case avoids a raw literal, where the \x escapes would not be translated.
    const EventCase cases[] = {
        {"exp_properties",
         {{"crossPromo", "spring"}},
         R"({"eventName":"exp_properties","custom_params":{"crossPromo":"spring"}})"},
        {"exp_ckd",
         {{"crossPromo", "it's a\\b"}},
         R"({"eventName":"exp_ckd","custom_params":{"crossPromo":"its ab"}})"},
        {"two", {{"b", "2"}, {"a", "1"}}, R"({"eventName":"two","custom_params":{"b":"2","a":"1"}})"},
        {"_properties", {{"crossPromo", ""}}, R"({"eventName":"_properties","custom_params":{"crossPromo":""}})"},
        {"caf\xC3\xA9 night",
         {{"k", "v w"}},
         "{\"eventName\":\"caf\xC3\xA9 night\",\"custom_params\":{\"k\":\"v w\"}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OurAnalytics::BuildEventJson(c.name, c.properties), c.json);
    }
}

TEST(OurAnalyticsJsonTest, ConvertDictToStringLeavesTheLastQuoteAndBraceToTheWriter) {
    // The result stops right after the last value, here the 2. Whoever uses it must add a quote
    // and a brace before it is valid JSON.
    EXPECT_EQ(OurAnalytics::ConvertDictToString({{"a", "1"}, {"b", "2"}}), R"({"a":"1","b":"2)");
}

TEST(QuenvaleAESTest, MatchesTheFips197VectorsWithAFullPaddingBlock) {
    // The strings hold raw bytes, including zeros, so their length has to travel with them;
    // treating them as C strings would cut the first vector's key to nothing.
    struct Vector {
        std::string key, plain, cipher;
    };
    const Vector vectors[] = {
        // FIPS-197 appendix C.1
        {Bytes({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f}),
         Bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}),
         Bytes({0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30, 0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a})},
        // FIPS-197 appendix B
        {Bytes({0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c}),
         Bytes({0x32, 0x43, 0xf6, 0xa8, 0x88, 0x5a, 0x30, 0x8d, 0x31, 0x31, 0x98, 0xa2, 0xe0, 0x37, 0x07, 0x34}),
         Bytes({0x39, 0x25, 0x84, 0x1d, 0x02, 0xdc, 0x09, 0xfb, 0xdc, 0x11, 0x85, 0x97, 0x19, 0x6a, 0x0b, 0x32})},
    };
    for (const auto& v : vectors) {
        const auto base64 = QuenvaleAES::AesEncrypt(v.plain, v.key);
        ASSERT_TRUE(base64);
        // Padding brings the 16 bytes to 32, and Base64 writes 4 characters for each group of 3
        // bytes or part of one: 11 groups, 44 characters.
        EXPECT_EQ(base64->size(), 44u);
        const auto cipher = EventCipher::Base64Decode(*base64);
        ASSERT_TRUE(cipher);
        ASSERT_EQ(cipher->size(), 32u);  // 16 bytes of plaintext take a whole block of padding
        // The published answers cover one block, so the padding block is left out of the
        // comparison.
        EXPECT_EQ(cipher->substr(0, 16), v.cipher);
        // The services' own decipher must undo the client's cipher and strip the padding, leaving
        // exactly the 16 bytes that went in.
        EXPECT_EQ(EventCipher::Decrypt(*base64, v.key), v.plain);
    }
}

class OurAnalyticsServiceTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Set before the services start. The tests below post with this origin and expect to find
        // it in the stored events.
        engine::Settings::Set("analytics_origin", "DESKT");
        services_ = std::make_unique<LocalServices>(dataDir());
    }
    void TearDown() override {
        services_.reset();
        NetworkTest::TearDown();
    }
    // Posts a body straight to the endpoint and returns the status.
    long PostRaw(const std::string& body, const std::string& origin) {
        // Goes around the analytics component, so a test can choose a body and an origin that the
        // component would not send.
        auto request =
            engine::WebRequest::Post(services_->Origin() + "/api/v1/analytics/valdrune/event", body, "text/plain");
        request->SetRequestHeader("mainorigin", origin);
        auto task = request->SendWebRequest();
        EXPECT_TRUE(Finish(task));
        return request->responseCode();
    }
    std::unique_ptr<LocalServices> services_;
};

TEST_F(OurAnalyticsServiceTest, EndpointDeciphersAndStoresWhatTheClientSends) {
    auto analytics = engine::GameObject::Create("Analytics")->AddComponent<OurAnalytics>();
    analytics->LogAnalytics("exp_properties", {{"crossPromo", "spring"}});
    analytics->LogAnalytics("exp_ckd", {{"crossPromo", "default_skin_crossPromo"}, {"second", "it's"}});
    auto& store = services_->server().events();
    // Sending takes several frames, so the test keeps stepping until both events are stored. It
    // must stop on failure, because the lines below index two entries.
    ASSERT_TRUE(StepUntilWall([&] { return store.All().size() == 2; }));
    auto events = store.All();
    // The two requests may arrive in either order. Sorting by name, descending, fixes it:
    // exp_properties comes before exp_ckd, since p follows c.
    std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.eventName > b.eventName; });
    EXPECT_EQ(events[0].eventName, "exp_properties");
    EXPECT_EQ(events[0].customParams, R"({"crossPromo":"spring"})");
    EXPECT_EQ(events[0].origin, "DESKT");
    EXPECT_EQ(events[1].eventName, "exp_ckd");
    EXPECT_EQ(events[1].customParams, R"({"crossPromo":"default_skin_crossPromo","second":"its"})");
}

TEST_F(OurAnalyticsServiceTest, EndpointRefusesWrongOriginsAndBodiesThatDoNotDecipher) {
    const std::string key = *engine::Settings::Get("analytics_key");
    const std::string event = R"({"eventName":"e","custom_params":{"k":"v"}})";
    // One correctly enciphered body serves the first three posts, so only the origin can explain
    // their different answers.
    const std::string good = *QuenvaleAES::AesEncrypt(event, key);
    EXPECT_EQ(PostRaw(good, "DESKT"), 200);
    EXPECT_EQ(PostRaw(good, "OTHER"), 401);
    EXPECT_EQ(PostRaw(good, ""), 401);
    EXPECT_EQ(PostRaw("not base64 at all", "DESKT"), 400);
    // This key has the 16 characters AES-128 needs, so the refusal comes from the deciphering and
    // not from a bad key length.
    EXPECT_EQ(PostRaw(*QuenvaleAES::AesEncrypt(event, "WRONGKEY12345678"), "DESKT"), 400);
    EXPECT_EQ(PostRaw(*QuenvaleAES::AesEncrypt("not json", key), "DESKT"), 400);
    // Well-formed JSON is not enough: a parameter value that is a number instead of a string is
    // refused too.
    EXPECT_EQ(PostRaw(*QuenvaleAES::AesEncrypt(R"({"eventName":"e","custom_params":{"k":1}})", key), "DESKT"), 400);
    // One stored event, from the single accepted post, shows that refused requests leave nothing
    // behind.
    EXPECT_EQ(services_->server().events().All().size(), 1u);
}

TEST_F(OurAnalyticsServiceTest, MissingEndpointSettingDropsEventsWithALogLine) {
    // Must be emptied before the component is created, because the log line is expected as soon as
    // it has been added.
    engine::Settings::Set("analytics_url", "");
    auto analytics = engine::GameObject::Create("Analytics")->AddComponent<OurAnalytics>();
    EXPECT_TRUE(Logged("analytics_url is not set"));
    auto sending = analytics->SendData(R"({"eventName":"e","custom_params":{"k":"v"}})");
    // With nowhere to send, the task is already finished when it returns. The extra steps then
    // give a stray request time to show up in the store.
    EXPECT_TRUE(sending.IsDone());
    Step(5);
    EXPECT_TRUE(services_->server().events().All().empty());
}

}  // namespace
}  // namespace tessery::testing
