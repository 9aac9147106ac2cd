// The connectivity probe: HEAD of the probe address with a time-out, true only for a 200.
#include <gtest/gtest.h>

#include "tessery/other/Utilities.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

class UtilitiesNetworkTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        http.server.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("up", "text/plain"); });
        http.server.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        http.server.Get("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        origin = http.Start();
    }
    bool Probe(const std::string& url) {
        engine::Settings::Set("connectivity_probe_url", url);
        auto task = Utilities::IsConnectedToInternetAsync();
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
    HttpTestServer http;
    std::string origin;
};

TEST_F(UtilitiesNetworkTest, ProbeIsTrueOnlyForAnAnswerWithStatus200) {
    EXPECT_TRUE(Probe(origin + "/"));
    EXPECT_FALSE(Probe(origin + "/moved"));
    EXPECT_FALSE(Probe(origin + "/broken"));
    EXPECT_FALSE(Probe(origin + "/missing"));
    EXPECT_FALSE(Probe("file:///etc/hostname"));
    EXPECT_FALSE(Probe("not a url"));
    http.Stop();
    EXPECT_FALSE(Probe(origin + "/"));
}

TEST_F(UtilitiesNetworkTest, ProbeWithoutAnAddressIsFalseWithALogLine) {
    engine::Settings::Set("connectivity_probe_url", "");
    auto task = Utilities::IsConnectedToInternetAsync();
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(Logged("connectivity_probe_url is not set"));
}

}  // namespace
}  // namespace tessery::testing
