// The local line-art service: login and token checks, pages drawn from the prompt's words and
// served from the same server, the same prompt always giving the same page.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <queue>

#include "engine/graphics/Texture2D.h"
#include "engine/net/WebRequest.h"
#include "tessery/other/UtilitiesNetwork.h"
#include "tests/support/LocalServices.h"
#include "tests/support/NetworkTest.h"
#include "tools/tessery-services/LineArtComposer.h"

namespace tessery::testing {
namespace {

using engine::WebRequest;
using services::LineArtCanvas;
using services::LineArtComposer;

// The lists are compared whole, so order and count matter as well as content. Themes follow the
// order of the words in the prompt: "love hearts by the sea; sunny" gives heart, wave, sun. The
// cat prompt names nothing the patterns can draw and still gets one theme, mandala, so a page has
// something to draw.
TEST(LineArtComposerTest, ThemesComeFromThePromptsWords) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Roses and STARS, perfect edges", {"flower", "star"}},
        {"geometric pattern", {"pattern", "mandala"}},
        {"my cat, closed loops, multi sections", {"mandala"}},
        {"love hearts by the sea; sunny", {"heart", "wave", "sun"}},
    };
    for (const auto& [prompt, themes] : cases) EXPECT_EQ(LineArtComposer::Themes(prompt), themes) << prompt;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The name begins with the theme, flower, not with the prompt's own word.
    EXPECT_EQ(LineArtComposer::PictureName("roses").rfind("flower-", 0), 0u);
}

// Compares whole pixel buffers, so a single differing pixel counts as another page.
TEST(LineArtComposerTest, SamePromptSamePageOtherPromptOtherPage) {
    const auto a = LineArtComposer::Compose("mandala of flowers", 256).Rgba();
    EXPECT_EQ(a, LineArtComposer::Compose("mandala of flowers", 256).Rgba());
    // The prompts differ by one letter, so the exact text has to influence the drawing.
    EXPECT_NE(a, LineArtComposer::Compose("mandala of flower", 256).Rgba());
    EXPECT_NE(LineArtComposer::PictureName("a"), LineArtComposer::PictureName("b"));
}

// The library is loaded on the first call and then shared by the tests that ask for it. It is
// returned as const because a change made by one test would show up in the others.
const services::ClipArtLibrary& ShippedClipArt() {
    static const auto library = services::ClipArtLibrary::Installed();
    return library;
}

// Every white region inside the frame is closed: no fill started inside reaches the margin.
TEST(LineArtComposerTest, PagesAreAntiAliasedBlackOnWhiteInsideAClosedFrame) {
    // The same ink and closure rules are checked with the clip-art library supplied, so placed art
    // must keep them as well as the patterns.
    for (const char* prompt : {"mandala", "flowers", "pattern of stars", "hearts and waves", "sun",
                               "a pizza among flowers", "grapes on a geometric pattern", "a ram by the sea"}) {
        SCOPED_TRACE(prompt);
        const LineArtCanvas page = LineArtComposer::Compose(prompt, 384, &ShippedClipArt());
        const int n = page.size();
        int grey = 0;
        int black = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float ink = page.Ink(x, y);
                // Each comparison adds 0 or 1. Ink strictly between 0.1 and 0.9 is a softened
                // edge, and 0.9 or more is solid line.
                grey += ink > 0.1f && ink < 0.9f;
                black += ink >= 0.9f;
            }
        // With n = 384 this asks for more than 2949 solid pixels, so an almost blank page fails.
        // The grey limit below is 1536, an average of four per row, which hard-edged drawing would
        // not reach.
        EXPECT_GT(black, n * n / 50);
        EXPECT_GT(grey, n * 4);

        std::vector<char> seen(static_cast<size_t>(n) * n, 0);
        // Half ink or more is a wall. The fill therefore cannot creep through the light outer
        // fringe of a line unless a real gap is there.
        auto open = [&](int x, int y) { return page.Ink(x, y) < 0.5f; };
        std::queue<std::pair<int, int>> todo;
        // Seeds form a grid that keeps an eighth of the page away from each side. For n = 384 the
        // coordinates run from 48 to 312 in steps of 24, giving 12 by 12 candidates, and those on
        // ink are dropped.
        for (int y = n / 8; y < n - n / 8; y += n / 16)
            for (int x = n / 8; x < n - n / 8; x += n / 16)
                if (open(x, y)) todo.push({x, y});
        bool leaked = false;
        while (!todo.empty() && !leaked) {
            auto [x, y] = todo.front();
            todo.pop();
            char& mark = seen[static_cast<size_t>(y) * n + x];
            // Pixels are marked when taken out, not when put in, so one pixel can be queued by
            // several neighbours. This check discards the repeats and the ink, and is what makes
            // the loop end.
            if (mark || !open(x, y)) continue;
            mark = 1;
            // An outermost pixel can be reached only by passing through the frame, so one is
            // enough to stop the search.
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) leaked = true;
            // The limits are tested before queuing, so open() is never asked about a pixel outside
            // the page.
            if (x > 0) todo.push({x - 1, y});
            if (x < n - 1) todo.push({x + 1, y});
            if (y > 0) todo.push({x, y - 1});
            if (y < n - 1) todo.push({x, y + 1});
        }
        EXPECT_FALSE(leaked);
    }
}

// Builds a library entry without reading a picture. The title passes through Stem so that a prompt
// word in another form can still meet it, while the keywords go in as given.
services::ClipArt Art(const char* page, const char* title, std::vector<std::string> keywords) {
    return {page, title, "", {services::ClipArtLibrary::Stem(title)}, std::move(keywords)};
}

TEST(ClipArtLibraryTest, TheBestMatchSharesMostWithThePromptsWords) {
    // The order of the Add calls is part of the test. The word "food" is a keyword of all three
    // entries, and the cake wins because it was added first.
    services::ClipArtLibrary library;
    library.Add(Art("Food-Cake", "cake", {"food", "dessert", "party"}));
    library.Add(Art("Sweets-Cherry", "cherry", {"fruit", "food"}));
    library.Add(Art("Food-Box", "box", {"food", "party"}));
    // In the "fruit, party, dessert" row the cake shares two words, while the cherry and the box
    // share one each. No shared word, or no words at all, must give null and not the first entry.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"cherries"}, "Sweets-Cherry"},  // plural to singular
        {{"boxes"}, "Food-Box"},
        {{"party", "box"}, "Food-Box"},  // a title word outweighs a keyword
        {{"food"}, "Food-Cake"},         // a tie goes to the art listed first
        {{"fruit", "party", "dessert"}, "Food-Cake"},
        {{"cat"}, nullptr},
        {{}, nullptr},
    };
    for (const auto& [words, page] : cases) {
        const auto* art = library.BestMatch(words);
        // Null on either side is turned into "none", so a missing match compares like any other
        // answer and nothing is read through a null pointer.
        EXPECT_EQ(art ? art->page : std::string("none"), page ? page : "none") << ::testing::PrintToString(words);
    }
}

TEST(ClipArtLibraryTest, ShippedClipArtIsIndexedByTitleNameAndKeywords) {
    const auto& library = ShippedClipArt();
    const std::pair<const char*, const char*> cases[] = {
        {"a pizza among flowers", "Food-Pizza"},
        {"Onion rings on a plate, closed loops", "Food-OnionRings"},
        {"a crayfish in the sea", "Nature-CrayfishSide"},
        {"a cup of coffee, hearts around", "generator-Coffee"},  // the generator's own clip art
        {"a cat among flowers", nullptr},                        // no cat: flowers are drawn by the patterns
        {"mandala of stars", nullptr},                           // theme words never pick clip art
    };
    // Here the whole prompt goes in, so splitting it and leaving out theme words is tested along
    // with the match itself.
    for (const auto& [prompt, page] : cases) {
        SCOPED_TRACE(prompt);
        const auto* art = LineArtComposer::ClipArtFor(prompt, library);
        EXPECT_EQ(art ? art->page : std::string("none"), page ? page : "none");
        if (art) {
            // An index entry is of use only if its picture was installed too, so each art found
            // must point to an existing file.
            EXPECT_TRUE(std::filesystem::exists(art->picture));
        }
    }
}

TEST(LineArtComposerTest, ClipArtTakesTheMiddleAndAPromptWithoutArtStaysAPatternPage) {
    const auto withArt = LineArtComposer::Compose("a pizza among flowers", 256, &ShippedClipArt()).Rgba();
    EXPECT_NE(withArt, LineArtComposer::Compose("a pizza among flowers", 256).Rgba());
    // Supplying a library must not disturb the pattern drawing when nothing matches: the pixels
    // have to equal those made with no library.
    EXPECT_EQ(LineArtComposer::Compose("a cat among flowers", 256, &ShippedClipArt()).Rgba(),
              LineArtComposer::Compose("a cat among flowers", 256).Rgba());
    // Art whose picture is gone leaves the pattern page, not a failure.
    services::ClipArtLibrary broken;
    // With no keywords, the title alone has to match "pizza". That way the composer really selects
    // this art and then meets the missing picture.
    auto art = Art("Food-Pizza", "pizza", {});
    art.picture = "/nonexistent/Food-Pizza.png";
    broken.Add(art);
    EXPECT_EQ(LineArtComposer::Compose("a pizza among flowers", 256, &broken).Rgba(),
              LineArtComposer::Compose("a pizza among flowers", 256).Rgba());
}

// Pages for many prompts: a tap inside any closed outline (petal, heart, star, ring) fills no more
// than the outline encloses. Petals once had open tips, and one tap filled a quarter of the page.
TEST(LineArtComposerTest, NoTapInsideAnOutlineLeaksOutOfIt) {
    const char* words[] = {"rose", "star", "heart", "flower", "mandala", "wave", "sun", "pattern", "garden", "night"};
    int checked = 0;
    for (int i = 0; i < 200; ++i) {
        // The two indexes run through all 100 word pairs twice, and the number keeps the repeats
        // apart. For i = 37 the prompt is "pattern and flower 37", for i = 137 "pattern and flower
        // 137".
        const std::string prompt =
            std::string(words[i % 10]) + " and " + words[(i / 10) % 10] + " " + std::to_string(i);
        SCOPED_TRACE(prompt);
        const LineArtCanvas page = LineArtComposer::Compose(prompt, 256);
        const int n = page.size();
        // Every white region labelled once, with its size.
        std::vector<int> region(static_cast<size_t>(n) * n, -1);
        std::vector<int> sizes;
        for (int start = 0; start < n * n; ++start) {
            // Pixels are scanned row by row. A region value of -1 means ink or not reached yet, so
            // the ink test is needed to tell the two apart.
            if (region[start] >= 0 || page.Ink(start % n, start / n) >= 0.5f) continue;
            // The label is the index of the region's entry in sizes, so it must be taken before
            // that entry is added.
            const int label = static_cast<int>(sizes.size());
            sizes.push_back(0);
            std::vector<int> todo{start};
            region[start] = label;
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                ++sizes[label];
                const int x = at % n, y = at / n;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    // Without this check a step right from the last column would land on the first
                    // pixel of the next row and join two separate regions.
                    if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
                    const int next = ny * n + nx;
                    if (region[next] < 0 && page.Ink(nx, ny) < 0.5f) {
                        // Labelled when pushed, so a pixel enters the list once and is counted
                        // once. Labelling on removal would inflate the sizes.
                        region[next] = label;
                        todo.push_back(next);
                    }
                }
            }
        }
        for (const auto& drawn : page.ClosedOutlines()) {
            // The shape the outline promises, from the points that are points at all.
            std::vector<services::Point> outline;
            // One non-finite coordinate would turn the area and the centre into NaN, and
            // converting that to a pixel position is undefined.
            std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(outline),
                         [](const services::Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
            double area = 0, cx = 0, cy = 0;
            for (size_t k = 0; k < outline.size(); ++k) {
                const auto& a = outline[k];
                // The modulo joins the last point back to the first, closing the polygon.
                const auto& b = outline[(k + 1) % outline.size()];
                // Sums the cross products of neighbouring points, which gives twice the signed
                // area. A square with corners (0,0), (10,0), (10,10), (0,10) gives 200, with cx
                // and cy both 3000; dividing by 3 * 200 puts the centre at (5,5), and half of 200
                // is the area, 100.
                const double cross = double(a.x) * b.y - double(b.x) * a.y;
                area += cross;
                cx += (a.x + b.x) * cross;
                cy += (a.y + b.y) * cross;
            }
            // Outlines that are empty or collapsed to a line enclose nothing, and their centre
            // would need a division by almost zero.
            if (std::abs(area) < 1e-6) continue;
            // Must come before the absolute value is taken: the sign depends on the drawing
            // direction and cancels only while both parts carry it.
            cx /= 3 * area, cy /= 3 * area;
            area = std::abs(area) / 2;
            const int x = static_cast<int>(cx), y = static_cast<int>(cy);
            if (x < 0 || y < 0 || x >= n || y >= n || region[y * n + x] < 0) continue;  // the centre lies on ink
            ++checked;
            // Pixel counts never equal the geometric area exactly, hence 5 percent plus 4 pixels.
            // An outline of area 100 may fill up to 109 pixels.
            EXPECT_LE(sizes[region[y * n + x]], area * 1.05 + 4) << "a tap at " << x << "," << y << " leaks";
        }
    }
    // Skipped outlines make no assertion, so without this minimum the test could pass having
    // checked nothing.
    EXPECT_GT(checked, 1000);
}

// Starts a fresh set of services for each test, with the data directory of that test, and reads
// the credentials the requests need.
class LineArtServiceTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        services_ = std::make_unique<LocalServices>(dataDir());
        // The results are dereferenced at once, so all three settings must exist by this point.
        auth = *engine::Settings::Get("line_art_auth");
        user = *engine::Settings::Get("line_art_user_name");
        password = *engine::Settings::Get("line_art_password");
    }
    void TearDown() override {
        // Stopped before the base class cleans up, because the services were given its data
        // directory.
        services_.reset();
        NetworkTest::TearDown();
    }

    struct Answer {
        long status;
        nlohmann::json body;
    };
    Answer Post(const std::string& path, const nlohmann::json& body, const std::string& auth_,
                const std::string& token = {}) {
        auto request = WebRequest::Post(services_->Origin() + path, body.dump(), "application/json");
        request->SetRequestHeader("x-user-auth", auth_);
        // An empty token sends no header at all, which is how a caller tests a request without
        // one.
        if (!token.empty()) request->SetRequestHeader("x-user-token", token);
        auto task = request->SendWebRequest();
        EXPECT_TRUE(Finish(task));
        // Exceptions are switched off in the parser, so an answer that is not JSON gives a
        // discarded value and its status can still be checked.
        return {request->responseCode(), nlohmann::json::parse(request->text(), nullptr, false)};
    }
    std::string Login() {
        auto answer = Post("/api/v1/auth/login", {{"username", user}, {"password", password}}, auth);
        EXPECT_EQ(answer.status, 200);
        return answer.body.value("token", "");
    }
    // Returns the body as raw bytes, whatever the status. The caller's status variable is
    // overwritten on each call.
    std::string Download(const std::string& url, long& status) {
        auto request = WebRequest::Get(url);
        auto task = request->SendWebRequest();
        EXPECT_TRUE(Finish(task));
        status = request->responseCode();
        return request->text();
    }

    std::unique_ptr<LocalServices> services_;
    std::string auth, user, password;
};

TEST_F(LineArtServiceTest, LoginChecksTheAppKeyUserNameAndPassword) {
    struct Case {
        std::string auth, user, password;
        long status;
    };
    // Each refused row spoils one of the three credentials, so none can go unchecked behind the
    // other two. Dropping the first character needs a password that is not empty.
    const Case cases[] = {
        {auth, user, password, 200},       {auth + "x", user, password, 401},     {"", user, password, 401},
        {auth, user + "x", password, 401}, {auth, user, password.substr(1), 401}, {auth, user, "", 401},
    };
    for (const auto& c : cases) {
        const auto answer = Post("/api/v1/auth/login", {{"username", c.user}, {"password", c.password}}, c.auth);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body.contains("token"), c.status == 200);
    }
}

TEST_F(LineArtServiceTest, GenerationNeedsTheAppKeyAndAValidToken) {
    const std::string token = Login();
    // An empty token would make Post leave the header out, and the later cases would then repeat
    // the first one.
    ASSERT_FALSE(token.empty());
    const nlohmann::json prompt{{"prompt", "flowers"}};
    EXPECT_EQ(Post("/api/v1/images/line-art", prompt, auth).status, 401);
    EXPECT_EQ(Post("/api/v1/images/line-art", prompt, auth, "made-up").status, 401);
    EXPECT_EQ(Post("/api/v1/images/line-art", prompt, auth + "x", token).status, 401);
    // Key and token are both good here, so the missing "prompt" field is what turns the answer
    // into 400 instead of 401.
    EXPECT_EQ(Post("/api/v1/images/line-art", {{"text", "flowers"}}, auth, token).status, 400);
    EXPECT_EQ(Post("/api/v1/images/line-art", prompt, auth, token).status, 200);
}

TEST_F(LineArtServiceTest, GeneratedPictureIsServedAsPngByTheSameServer) {
    const std::string token = Login();
    // The quotes, backslash and line break have to survive JSON escaping on the way, and the
    // themes must still be found, as the file name checked below shows.
    const auto first =
        Post("/api/v1/images/line-art", {{"prompt", "Stars \"and\" \\ hearts,\n perfect edges"}}, auth, token);
    ASSERT_EQ(first.status, 200);
    const std::string url = first.body["data"]["image"].get<std::string>();
    EXPECT_TRUE(url.starts_with(services_->Origin() + "/line-art/star-heart-")) << url;
    EXPECT_TRUE(url.ends_with(".png"));

    long status = 0;
    const std::string png = Download(url, status);
    EXPECT_EQ(status, 200);
    // The eight bytes that begin any PNG file.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");

    // Fetches the same address through the client's own texture loader, so the picture is proved
    // to decode and not just to arrive.
    auto texture = UtilitiesNetwork::GetTextureAsync(url);
    ASSERT_TRUE(Finish(texture));
    const auto page = texture.Result();
    ASSERT_TRUE(engine::IsAlive(page));
    EXPECT_EQ(page->width(), LineArtComposer::kDefaultSize);
    EXPECT_EQ(page->height(), LineArtComposer::kDefaultSize);
    EXPECT_EQ(page->GetPixel32(1, 1), (engine::Color32{255, 255, 255, 255}));  // margin
    // The frame lies 3 percent in from the edge, cut to a whole pixel. Halfway down the left side
    // the pixel must be full black, so it has to lie well inside the stroke.
    const int frame = static_cast<int>(LineArtComposer::kDefaultSize * 0.03f);
    EXPECT_EQ(page->GetPixel32(frame, LineArtComposer::kDefaultSize / 2), (engine::Color32{0, 0, 0, 255}));
    engine::Destroy(page);

    const auto again =
        Post("/api/v1/images/line-art", {{"prompt", "Stars \"and\" \\ hearts,\n perfect edges"}}, auth, token);
    // The address depends on the prompt and not on the request, and the second download must match
    // the first byte for byte.
    EXPECT_EQ(again.body["data"]["image"], url);
    EXPECT_EQ(Download(url, status), png);

    // Decoded, %2F is a slash and the name would point one directory up. It must get the same 404
    // as a picture that does not exist.
    Download(services_->Origin() + "/line-art/..%2Fanalytics.sqlite", status);
    EXPECT_EQ(status, 404);
    Download(services_->Origin() + "/line-art/nothing-here.png", status);
    EXPECT_EQ(status, 404);
}

}  // namespace
}  // namespace tessery::testing
