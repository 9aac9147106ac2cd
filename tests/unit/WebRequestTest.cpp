// WebRequest against test servers that behave and that misbehave: every failure ends in its
// result kind, in a bounded number of frames, and the frame loop never blocks on the network.
#include <gtest/gtest.h>

#include <thread>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/net/JsonUtility.h"
#include "engine/net/WebRequest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/NetworkTest.h"

namespace tessery::testing {
namespace {

using engine::WebRequest;
using engine::WebRequestResult;

// FromJson fills this through VisitFields, which hands the visitor a field name and a reference.
// Self is deduced, so one body can take a const or a mutable Reply.
struct Reply {
    std::string status;
    template <class Self, class Visit>
    static void VisitFields(Self& self, Visit&& field) {
        field("status", self.status);
    }
};

// Each test gets its own server, whose routes are registered in SetUp before Start. Tests build
// their URLs from origin, and the release members exist to unblock the /slow handler at tear-down.
class WebRequestTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        auto& s = http.server;
        s.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // The reply joins the two headers and the body with bars, so a test can check in one
            // string what arrived at the server.
            response.set_content(request.get_header_value("Content-Type") + "|" + request.get_header_value("x-extra") +
                                     "|" + request.body,
                                 "text/plain");
        });
        s.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"status":"fine"})", "application/json");
        });
        s.Get("/error", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("server trouble", "text/plain");
        });
        s.Get("/not-json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>surprise</html>", "text/html");
        });
        // Promises a long body, sends a little, then hangs up.
        s.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(100000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call, at offset 0, sends 7 of the promised 100000 bytes. The next call
                // comes at offset 7 and returns false, which makes the server abandon the response
                // with 99993 bytes still owed. The status line has gone out by then, so the client
                // sees code 200 together with a failure.
                if (offset > 0) return false;
                sink.write("partial", 7);
                return true;
            });
        });
        // A body with no end, sent in chunks until the client gives up.
        s.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(1 << 16, 'x');
                // The write fails once the client has closed the connection, and returning that
                // failure ends the provider's loop.
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // One byte every 200 ms, for ever.
        s.Get("/drip", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // This comes to about five bytes a second: the connection is never silent for
                // long, so only a limit on speed can catch it.
                return sink.write("x", 1);
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        s.Get("/to-ok", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok"); });
        auto slow = [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(releaseMutex_);
            // The predicate covers spurious wake-ups and a release that happened before the wait
            // began. The 30 s cap frees the server's thread even if nobody releases it.
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
            response.set_content("late", "text/plain");
        };
        s.Get("/slow", slow);
        origin = http.Start();
    }
    void TearDown() override {
        {
            // The flag changes under the mutex so that a handler between testing it and going to
            // sleep can't miss the notification. Release comes before Stop, because a handler
            // still waiting in /slow would occupy its server thread for up to 30 s.
            std::lock_guard lock(releaseMutex_);
            release_ = true;
        }
        released_.notify_all();
        http.Stop();
        NetworkTest::TearDown();
    }

    // Sends and steps frames until the request finishes.
    void Send(WebRequest& request) {
        auto task = request.SendWebRequest();
        // A fatal assertion in a helper returns from the helper only, so after a time-out the
        // calling test still runs its remaining checks.
        ASSERT_TRUE(Finish(task)) << request.url() << " did not finish";
        EXPECT_TRUE(request.isDone());
    }

    HttpTestServer http;
    std::string origin;

private:
    // The /slow handler reaches these members through this. Members are destroyed in reverse
    // order, so they go before http, and the server has to be stopped in TearDown while they still
    // exist.
    std::mutex releaseMutex_;
    std::condition_variable released_;
    bool release_ = false;
};

TEST_F(WebRequestTest, PostSendsBodyContentTypeAndHeaders) {
    auto request = WebRequest::Post(origin + "/echo", "{\"a\": \"b\"}", "application/json");
    request->SetRequestHeader("x-extra", "first");
    // Header names are compared without regard to case, so this replaces the value set above: the
    // echo must show "second" alone.
    request->SetRequestHeader("X-Extra", "second");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "application/json|second|{\"a\": \"b\"}");
    request->Dispose();
    // Disposing discards the body, so callers have to read text() first.
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, AwaitingInsideATaskResumesWithTheBody) {
    // The URL is taken by value so that the coroutine's frame owns it, whatever becomes of the
    // caller's string. The lambda captures nothing, so no closure has to outlive the suspension.
    auto fetch = [](std::string url) -> engine::Task<std::string> {
        auto request = WebRequest::Get(std::move(url));
        co_await request->SendWebRequest();
        // The body is parsed into a Reply before Dispose empties it.
        auto reply = engine::JsonUtility::FromJson<Reply>(request->text());
        request->Dispose();
        co_return reply.status;
    };
    auto task = fetch(origin + "/to-ok");
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result(), "fine");
}

// The code is the last status received, which is independent of the result kind. A transfer that
// breaks after its headers pairs ConnectionError with 200, and a refused redirect keeps the 302
// that asked for it.
struct FailureCase {
    const char* path;
    WebRequestResult expected;
    long code;
};

TEST_F(WebRequestTest, MisbehavingServersGiveTheirResultKind) {
    const FailureCase cases[] = {
        {"/error", WebRequestResult::ProtocolError, 500},     {"/missing", WebRequestResult::ProtocolError, 404},
        {"/drop", WebRequestResult::ConnectionError, 200},    {"/endless", WebRequestResult::DataProcessingError, 200},
        {"/to-file", WebRequestResult::ConnectionError, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = WebRequest::Get(origin + c.path);
        Send(*request);
        EXPECT_EQ(request->result(), c.expected) << engine::ToString(request->result()) << ": " << request->error();
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_FALSE(request->error().empty());
        // This matters for /endless, where the body has to be cut off at the limit instead of
        // growing with what the server sends.
        EXPECT_LE(request->text().size(), WebRequest::kDefaultMaxResponseBytes);
        request->Dispose();
    }
}

TEST_F(WebRequestTest, BodyThatIsNotJsonIsASuccessfulExchangeButAReadError) {
    auto request = WebRequest::Get(origin + "/not-json");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    // The request judges the exchange and not the content, so an HTML page with status 200 is a
    // Success and the fault appears only on parsing.
    EXPECT_THROW(engine::JsonUtility::FromJson<Reply>(request->text()), engine::JsonException);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFollowed) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        // A refused scheme is reported like any other failure: the task finishes and the result
        // carries the error.
        Send(*request);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->text(), "");
    }
}

TEST_F(WebRequestTest, RefusedConnectionIsAConnectionError) {
    HttpTestServer closed;
    // Starting and stopping a server yields an address on which nothing listens any more, without
    // hard-coding a port.
    const std::string gone = closed.Start();
    closed.Stop();
    auto request = WebRequest::Post(gone + "/echo", "x", "text/plain");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // Zero stands for no response at all, unlike /drop, where a status arrived before the failure.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, HeadWithATimeOutGivesUpOnASlowServer) {
    auto request = WebRequest::Head(origin + "/slow");
    request->timeout = 1;
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
}

// Without a limit of the caller's, a server that never answers or drips a byte at a time still
// ends the request (here the low-speed window is shortened from its 20 s).
TEST_F(WebRequestTest, EveryRequestGivesUpOnAServerThatStalls) {
    for (const char* path : {"/slow", "/drip"}) {
        auto request = WebRequest::Get(origin + path);
        request->lowSpeedSeconds = 1;
        Send(*request);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << path;
        EXPECT_FALSE(request->error().empty()) << path;
    }
}

TEST_F(WebRequestTest, HeadOfAHealthyServerHasNoBody) {
    auto request = WebRequest::Head(origin + "/ok");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, SlowResponseWithoutLimitKeepsFramesRunningUntilDisposed) {
    auto request = WebRequest::Get(origin + "/slow");
    auto task = request->SendWebRequest();
    Step(30);
    EXPECT_FALSE(task.IsDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    request->Dispose();
    // Dispose settles the result at once, but the awaiting task finishes only when the next frame
    // is stepped.
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    Step();
    ASSERT_TRUE(task.IsDone());
    // An aborted request doesn't throw into its awaiter; code that awaits one has to look at
    // result().
    EXPECT_NO_THROW(task.Result());
}

TEST_F(WebRequestTest, DroppingAnUnfinishedRequestAbortsItsTransfer) {
    {
        auto request = WebRequest::Get(origin + "/slow");
        // Both locals die unfinished at the closing brace, the task first and then the last
        // visible reference to the request, with no call to Dispose.
        auto task = request->SendWebRequest();
        Step(2);
    }
    Step(2);  // the frame loop carries on without the request
    auto request = WebRequest::Get(origin + "/ok");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
}

TEST_F(WebRequestTest, SeveralRequestsInFlightAllComplete) {
    // The references must be kept until the tasks are done, since dropping an unfinished request
    // aborts it. Both vectors are filled in step, so an index names the same request in each.
    std::vector<engine::Ref<WebRequest>> requests;
    std::vector<engine::Task<void>> tasks;
    for (const char* path : {"/ok", "/error", "/drop", "/not-json", "/to-ok"}) {
        requests.push_back(WebRequest::Get(origin + path));
        tasks.push_back(requests.back()->SendWebRequest());
    }
    // One wait covers all the tasks, so a failing transfer must not hold up or end the others.
    ASSERT_TRUE(StepUntilWall(
        [&] { return std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsDone(); }); }));
    EXPECT_EQ(requests[0]->result(), WebRequestResult::Success);
    EXPECT_EQ(requests[1]->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(requests[2]->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(requests[4]->text(), R"({"status":"fine"})");
}

// A certificate for 127.0.0.1 signed by nobody the machine trusts.
struct SelfSignedCertificate {
    // Member initialisers run before the constructor's body, so the key and the empty certificate
    // exist when it starts filling them in.
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* certificate = X509_new();
    SelfSignedCertificate() {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // The offsets are seconds from now, giving a validity of one hour. An expired certificate
        // would fail for a different reason than the one under test.
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        // The first -1 has the length taken from the terminated string, the second appends the
        // entry at the end, and 0 makes it a name component of its own.
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Using the subject as issuer, and its own key below, is what makes the certificate
        // self-signed.
        X509_set_issuer_name(certificate, name);
        // Signing comes last because the signature covers the fields set above.
        X509_sign(certificate, key, EVP_sha256());
    }
    // X509_set_pubkey takes its own reference to the key, so both objects need freeing here.
    ~SelfSignedCertificate() {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

TEST_F(WebRequestTest, HttpsWithAnUntrustedCertificateIsAConnectionError) {
    // Declared before the server so that it is destroyed after it.
    SelfSignedCertificate tls;
    BasicHttpTestServer<httplib::SSLServer> secure(tls.certificate, tls.key);
    // Without this check, a server that failed to load its certificate could produce the same
    // ConnectionError and let the test pass for the wrong reason.
    ASSERT_TRUE(secure.server.is_valid());
    secure.server.Get(
        "/ok", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    const std::string https = secure.Start();
    auto request = WebRequest::Get(https + "/ok");
    Send(*request);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << engine::ToString(request->result());
    // The result kind is shared with refused and dropped connections, so the message has to show
    // that the certificate was the cause.
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
}

}  // namespace
}  // namespace tessery::testing
