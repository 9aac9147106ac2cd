// The line-art generator's client path: login once a run, the request bodies, the picture's
// name, the stored drawings, and each way a generation can fail ending in a notice.
#include "tessery/controllers/DrawingGeneratorController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

using Generator = DrawingGeneratorController;

// The body is parsed back instead of compared as text, so the way a character is escaped is left
// open. For the invalid byte only the ending is checked, because JSON text must be valid Unicode
// and the byte cannot be sent as it is.
TEST(DrawingGeneratorBodiesTest, PromptsOfAnyTextAreOneJsonStringWithTheStyleSuffix) {
    EXPECT_EQ(
        Generator::PromptBody(""),
        "{\"prompt\":\", perfect edges, simple Cartoon drawing, clean and sharp lines, no open lines, black lines "
        "must touch, closed loops, multi sections\"}");
    for (const std::string prompt : {"a \"cat\"", "back\\slash", "two\nlines", "caf\xc3\xa9", "bad \xff byte"}) {
        // With exceptions turned off, a bad body gives a discarded value, which fails is_object
        // instead of throwing.
        const auto body = nlohmann::json::parse(Generator::PromptBody(prompt), nullptr, false);
        ASSERT_TRUE(body.is_object()) << prompt;
        ASSERT_EQ(body.size(), 1u);
        const std::string sent = body["prompt"];
        EXPECT_TRUE(sent.ends_with(std::string(", ") + Generator::ourCommands)) << prompt;
        if (prompt != "bad \xff byte") {
            EXPECT_EQ(sent, prompt + ", " + Generator::ourCommands);
        }
    }
}

// The name is the last path segment without query, fragment and extension, then cleaned. Percent
// escapes are not decoded: in "..%2F..%2Fetc%2Fpasswd" each dot and each % becomes an underscore,
// so no separator can appear. An address with no last segment gives "drawing", and 100 letters are
// cut to 64.
TEST(DrawingGeneratorBodiesTest, ThePicturesAddressGivesASafeDrawingName) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:8765/line-art/star-heart-1a2b.png", "star-heart-1a2b"},
        {"https://cdn.example/a/Cat_2.jpg?size=big#top", "Cat_2"},
        {"https://cdn.example/p/..%2F..%2Fetc%2Fpasswd.png", "___2F___2Fetc_2Fpasswd"},
        {"https://cdn.example/p/..", "__"},
        {"https://cdn.example/p/a b:c.png", "a_b_c"},
        {"https://cdn.example/dir/", "drawing"},
        {"https://cdn.example", "drawing"},
        {"https://cdn.example/p/cat-Thumbnail.png", "cat-Thumbnail_"},
        {"https://cdn.example/p/" + std::string(100, 'a') + ".png", std::string(64, 'a')},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(Generator::ArtworkNameFromUrl(url), name) << url;
}

// A generator over a store of one shipped drawing and the test's data directory.
class DrawingGeneratorTest : public NetworkTest {
protected:
    // The components go before the preferences they work with are closed, and the base fixture is
    // torn down last. The check covers a test that ends before MakeGenerator has run.
    void TearDown() override {
        if (holder_) engine::Destroy(holder_);
        engine::PlayerPrefs::Close();
        NetworkTest::TearDown();
    }

    // Must run before GenerationNotice, which uses generator_; that is why some tests call it and
    // ignore the result. The preferences and the shipped drawing are attached before Initialize,
    // so that the store starts up with both.
    Generator& MakeGenerator() {
        holder_ = engine::GameObject::Create("Generator");
        auto prefs = holder_->AddComponent<PlayerPrefsController>();
        store_ = holder_->AddComponent<DatabaseController>();
        store_->playerPrefsController = prefs;
        store_->databaseFile = std::make_shared<DrawingsDB>();
        auto shipped = std::make_shared<DrawingItem>();
        shipped->artworkName = "Cats-1";
        store_->databaseFile->artworks.push_back(shipped);
        store_->Initialize();
        generator_ = holder_->AddComponent<Generator>();
        generator_->databaseController = store_;
        return *generator_;
    }
    template <class T>
    T Await(engine::Task<T> task) {
        // Not fatal, because a function that returns a value cannot use ASSERT; Result is asked
        // for either way.
        EXPECT_TRUE(Finish(task));
        return task.Result();
    }
    // The notice a failed generation ends with; empty when it worked.
    std::string GenerationNotice(const std::string& prompt) {
        auto task = generator_->GeneratePictureAsync(prompt);
        EXPECT_TRUE(Finish(task));
        // Result throws again what ended the task. Only GenerationFailed becomes a notice; any
        // other exception leaves this function and fails the test.
        try {
            task.Result();
        } catch (const Generator::GenerationFailed& e) {
            return e.what();
        }
        return "";
    }

    engine::Ref<engine::GameObject> holder_;
    engine::Ref<DatabaseController> store_;
    engine::Ref<Generator> generator_;
};

// The same prompt is generated and stored twice, and the drawings are told apart by the ending
// that storing adds, _1 and then _2. The shipped drawing does not count among the user's, so two
// are expected.
TEST_F(DrawingGeneratorTest, PicturesOfTheLocalServiceBecomeDistinctDrawingsEvenUnderOneFileName) {
    LocalServices services(dataDir());
    auto& generator = MakeGenerator();
    ASSERT_TRUE(Await(generator.LogInAsync()));

    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(GenerationNotice("flowers and stars"), "");
        ASSERT_TRUE(engine::IsAlive(generator.lastGeneratedTexture));
        auto item = Await(generator.StoreGeneratedPictureAsync());
        ASSERT_TRUE(item);
        names.push_back(item->artworkName);
        EXPECT_TRUE(std::filesystem::exists(dataDir() / (item->artworkName + "-Original.png")));
        EXPECT_TRUE(std::filesystem::exists(dataDir() / (item->artworkName + "-Thumbnail.png")));
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(names[0].starts_with("flower-star-")) << names[0];
    EXPECT_TRUE(names[0].ends_with("_1")) << names[0];
    EXPECT_TRUE(names[1].ends_with("_2")) << names[1];
    EXPECT_EQ(store_->GetDrawingItems(DatabaseController::userDrawingCategory).size(), 2u);
}

// A line-art service double that counts logins, records what it was sent and answers the
// generation as the test says.
class GeneratorServiceDoubleTest : public DrawingGeneratorTest {
protected:
    // The handlers are registered before Start, and the settings follow it because they need the
    // origin that it returns. The handlers run on the server's threads while the test runs on its
    // own, hence the lock around what they share.
    void SetUp() override {
        DrawingGeneratorTest::SetUp();
        double_.server.Post("/login", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            // The count is part of the token, so the recorded tokens show which login each
            // generation relied on.
            ++logins_;
            loginBody_ = request.body;
            loginAuth_ = request.get_header_value("x-user-auth");
            response.set_content(R"({"status":200,"message":"ok","token":"token-)" + std::to_string(logins_) + "\"}",
                                 "application/json");
        });
        double_.server.Post("/generate", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            prompts_.push_back(nlohmann::json::parse(request.body, nullptr, false).value("prompt", "?"));
            tokens_.push_back(request.get_header_value("x-user-token"));
            answer_(response);
        });
        // Encoded once, after which the handler keeps its own copy of the bytes and the texture
        // can go.
        const auto picture = engine::Texture2D::Create(8, 8);
        const auto encoded = picture->EncodeToPNG();
        engine::Destroy(picture);
        double_.server.Get("/pictures/page.png", [png = std::string(encoded.begin(), encoded.end())](
                                                     const httplib::Request&, httplib::Response& response) {
            response.set_content(png, "image/png");
        });
        double_.server.Get("/pictures/not-a-picture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>nope</html>", "text/html");
        });
        const std::string origin = double_.Start();
        engine::Settings::Set("line_art_login_url", origin + "/login");
        engine::Settings::Set("line_art_prompt_url", origin + "/generate");
        engine::Settings::Set("line_art_auth", "APP-KEY");
        // The quote here and the backslash in the password must be escaped in the login body.
        engine::Settings::Set("line_art_user_name", "te\"ssa");
        engine::Settings::Set("line_art_password", "pa\\ss");
        // A default answer has to be in place before the first generation, since calling an empty
        // std::function throws.
        AnswerPicture(origin + "/pictures/page.png");
    }
    void AnswerPicture(const std::string& url) {
        // Takes the address by value, as the function is stored and runs long after this call has
        // returned.
        Answer([url](httplib::Response& r) {
            r.set_content(R"({"status":200,"data":{"image":")" + url + "\"}}", "application/json");
        });
    }
    void Answer(std::function<void(httplib::Response&)> answer) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(answer);
    }
    int Logins() {
        std::lock_guard lock(mutex_);
        return logins_;
    }

    HttpTestServer double_;
    std::mutex mutex_;
    int logins_ = 0;
    std::string loginBody_, loginAuth_;
    std::vector<std::string> prompts_, tokens_;
    std::function<void(httplib::Response&)> answer_;
};

// Two explicit logins and two generations must share a single login request, so both generations
// carry token-1. The body is compared as text, down to the space after each colon.
TEST_F(GeneratorServiceDoubleTest, OneLoginARunWithTheSettingsInTheExactBody) {
    auto& generator = MakeGenerator();
    EXPECT_TRUE(Await(generator.LogInAsync()));
    EXPECT_TRUE(Await(generator.LogInAsync()));
    EXPECT_EQ(GenerationNotice("owl"), "");
    EXPECT_EQ(GenerationNotice("owl"), "");
    EXPECT_EQ(Logins(), 1);
    EXPECT_EQ(loginBody_, R"({"username": "te\"ssa", "password": "pa\\ss"})");
    EXPECT_EQ(loginAuth_, "APP-KEY");
    EXPECT_EQ(tokens_, (std::vector<std::string>{"token-1", "token-1"}));
    EXPECT_EQ(prompts_[0], std::string("owl, ") + Generator::ourCommands);
}

// The first generation logs in by itself, is refused with token-1, logs in again and succeeds with
// token-2. The second finds token-2 refused, logs in a third time, is refused with token-3 and
// gives up. That makes three logins and four generation requests.
TEST_F(GeneratorServiceDoubleTest, AnExpiredTokenLogsInAgainOnceThenGivesUp) {
    MakeGenerator();
    // Shared because std::function needs something it can copy, which an atomic is not, and
    // because all copies must count down together.
    auto refusals = std::make_shared<std::atomic<int>>(1);
    Answer([refusals, url = double_.Origin() + "/pictures/page.png"](httplib::Response& r) {
        if ((*refusals)-- > 0) {
            r.status = 401;
            return;
        }
        r.set_content(R"({"data":{"image":")" + url + "\"}}", "application/json");
    });
    EXPECT_EQ(GenerationNotice("owl"), "");
    EXPECT_EQ(Logins(), 2);
    EXPECT_EQ(tokens_, (std::vector<std::string>{"token-1", "token-2"}));

    Answer([](httplib::Response& r) { r.status = 401; });
    EXPECT_EQ(GenerationNotice("owl"), Generator::kRefusedNotice);
    EXPECT_EQ(Logins(), 3);
    EXPECT_EQ(tokens_.size(), 4u);
}

// The notices fall into three groups: a body that yields no image address, an address that yields
// no picture, and an error status. One generation succeeds first, so that each failure has a
// picture it could wrongly replace.
TEST_F(GeneratorServiceDoubleTest, EachBrokenAnswerEndsWithItsNoticeAndKeepsTheLastPicture) {
    auto& generator = MakeGenerator();
    ASSERT_EQ(GenerationNotice("first"), "");
    const auto kept = generator.lastGeneratedTexture;
    const std::string origin = double_.Origin();
    struct Case {
        const char* what;
        std::function<void(httplib::Response&)> answer;
        const char* notice;
    };
    // The returned handler owns its copy of the body, because it is stored in the table and called
    // later by the server.
    auto json = [](std::string body) {
        return [body](httplib::Response& r) { r.set_content(body, "application/json"); };
    };
    const Case cases[] = {
        {"no data", json(R"({"status":200,"message":"ok"})"), Generator::kUnreadableNotice},
        {"data is null", json(R"({"data":null})"), Generator::kUnreadableNotice},
        {"empty image", json(R"({"data":{"image":""}})"), Generator::kUnreadableNotice},
        {"not JSON", json("<html>"), Generator::kUnreadableNotice},
        {"image of the wrong type", json(R"({"data":{"image":7}})"), Generator::kUnreadableNotice},
        {"file address", json(R"({"data":{"image":"file:///etc/passwd"}})"), Generator::kPictureNotice},
        {"not a picture", json(R"({"data":{"image":")" + origin + R"(/pictures/not-a-picture.png"}})"),
         Generator::kPictureNotice},
        {"missing picture", json(R"({"data":{"image":")" + origin + R"(/pictures/gone.png"}})"),
         Generator::kPictureNotice},
        {"server error", [](httplib::Response& r) { r.status = 500; }, Generator::kRefusedNotice},
        {"answer too large", json(std::string(Generator::kMaxResponseBytes + 1, ' ') + "{}"),
         Generator::kUnreadableNotice},
    };
    for (const auto& c : cases) {
        Answer(c.answer);
        EXPECT_EQ(GenerationNotice("again"), c.notice) << c.what;
        // Comparing the handle shows that the picture was not replaced; the check after the loop
        // shows that it was not destroyed either.
        EXPECT_EQ(generator.lastGeneratedTexture, kept) << c.what;
    }
    EXPECT_TRUE(engine::IsAlive(kept));
}

// The answer comes after 2.5 seconds against a limit of 1. It would be a status 500, which has the
// refused notice, so getting the too-slow notice proves that the limit ended the wait.
TEST_F(GeneratorServiceDoubleTest, AServiceThatNeverAnswersHitsTheTimeLimit) {
    auto& generator = MakeGenerator();
    generator.generationTimeoutSeconds = 1;
    Answer([](httplib::Response& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        r.status = 500;
    });
    EXPECT_EQ(GenerationNotice("slow"), Generator::kTooSlowNotice);
}

// The double is stopped after SetUp, so the settings still name an address where it no longer
// listens. A failed login is reported as false and leaves wasLoggedIn unset, while a generation
// ends in a notice.
TEST_F(GeneratorServiceDoubleTest, NoServiceNoLoginAndTheUnreachableNotice) {
    double_.Stop();
    auto& generator = MakeGenerator();
    EXPECT_FALSE(Await(generator.LogInAsync()));
    EXPECT_FALSE(generator.wasLoggedIn);
    EXPECT_EQ(GenerationNotice("owl"), Generator::kUnreachableNotice);
}

}  // namespace
}  // namespace tessery::testing
