// The connectivity probe: HEAD of the probe address with a time-out, true only for a 200.
#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "engine/net/DownloadHandlerTexture.h"
#include "engine/net/WebRequest.h"
#include "tessery/other/Utilities.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

// Serves text, bare status codes and two pictures from a local HTTP server, for both the probe and
// the texture download. The picture bytes are members because the handlers read them through
// `this` while a request is being answered.
class UtilitiesNetworkTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // No status is set here, so httplib answers 200. The body is plain text, which the texture
        // tests reuse as a reply that is not a picture.
        http.server.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("up", "text/plain");
        });
        // 204 also means success, so this route tells a check for exactly 200 apart from one that
        // accepts any 2xx.
        http.server.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        http.server.Get("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        // A 3 x 2 picture: red, green, blue over white, black, grey (file order, top row first).
        auto picture = engine::Texture2D::Create(3, 2);
        // Row 0 of the array is the bottom row, while image files store the top row first, so
        // white, black and grey lead here.
        picture->SetPixels32(std::vector<engine::Color32>{{255, 255, 255, 255},
                                                          {0, 0, 0, 255},
                                                          {128, 128, 128, 255},
                                                          {255, 0, 0, 255},
                                                          {0, 255, 0, 255},
                                                          {0, 0, 255, 255}});
        png_ = Text(picture->EncodeToPNG());
        jpg_ = Text(picture->EncodeToJPG(90));
        http.server.Get("/picture.png",
                        [this](const httplib::Request&, httplib::Response& r) { r.set_content(png_, "image/png"); });
        http.server.Get("/picture.jpg",
                        [this](const httplib::Request&, httplib::Response& r) { r.set_content(jpg_, "image/jpeg"); });
        // Status and content type look right and the first half still holds the PNG signature, so
        // only the decoding can fail.
        http.server.Get("/truncated.png", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(png_.substr(0, png_.size() / 2), "image/png");
        });
        // Started last, so that the routes exist before the first request; the address is known
        // only from here on.
        origin = http.Start();
    }
    bool Probe(const std::string& url) {
        engine::Settings::Set("connectivity_probe_url", url);
        auto task = Utilities::IsConnectedToInternetAsync();
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
    engine::Ref<engine::Texture2D> Download(const std::string& path) {
        auto task = Utilities::GetTextureAsync(origin + path);
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
    static std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    HttpTestServer http;
    std::string origin;
    std::string png_, jpg_;
};

TEST_F(UtilitiesNetworkTest, ProbeIsTrueOnlyForAnAnswerWithStatus200) {
    EXPECT_TRUE(Probe(origin + "/"));
    EXPECT_FALSE(Probe(origin + "/moved"));
    EXPECT_FALSE(Probe(origin + "/broken"));
    EXPECT_FALSE(Probe(origin + "/missing"));
    EXPECT_FALSE(Probe("file:///etc/hostname"));
    EXPECT_FALSE(Probe("not a url"));
    // The same address answered true at the top of this test, so the false below comes from the
    // stopped server.
    http.Stop();
    EXPECT_FALSE(Probe(origin + "/"));
}

TEST_F(UtilitiesNetworkTest, ProbeWithoutAnAddressIsFalseWithALogLine) {
    engine::Settings::Set("connectivity_probe_url", "");
    auto task = Utilities::IsConnectedToInternetAsync();
    // Nothing waits for the task here: without an address it has to be complete as soon as the
    // call returns.
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(Logged("connectivity_probe_url is not set"));
}

TEST_F(UtilitiesNetworkTest, TextureDownloadDecodesPngAndJpeg) {
    const auto png = Download("/picture.png");
    ASSERT_TRUE(engine::IsAlive(png));
    EXPECT_EQ(png->width(), 3);
    EXPECT_EQ(png->height(), 2);
    EXPECT_EQ(png->GetPixel32(0, 0), (engine::Color32{255, 255, 255, 255}));
    EXPECT_EQ(png->GetPixel32(2, 1), (engine::Color32{0, 0, 255, 255}));
    const auto jpg = Download("/picture.jpg");
    ASSERT_TRUE(engine::IsAlive(jpg));
    // JPEG is lossy, so the size is compared and the colours are not.
    EXPECT_EQ(jpg->width(), 3);
    engine::Destroy(png);
    engine::Destroy(jpg);
}

TEST_F(UtilitiesNetworkTest, TextureDownloadYieldsNoneForAnythingButAPicture) {
    for (const char* path : {"/", "/truncated.png", "/missing", "/broken"}) EXPECT_FALSE(Download(path)) << path;
    auto request = engine::DownloadHandlerTexture::GetTexture(origin + "/");
    auto task = request->SendWebRequest();
    ASSERT_TRUE(Finish(task));
    // The transfer itself succeeds with 200; the failure lies in turning the text into a picture,
    // so the status alone does not tell whether a texture exists.
    EXPECT_EQ(request->result(), engine::WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_FALSE(engine::DownloadHandlerTexture::GetContent(*request));
}

}  // namespace
}  // namespace tessery::testing
