/*
 * Turns a prompt into a PNG on disk and hands out its address over HTTP. A client first logs in
 * for a token, then sends that token with a prompt; Draw composes, encodes and stores the picture,
 * and the GET route later reads it back from the same folder. The folder is the only link between
 * drawing and serving, and the GET route takes no lock, so a file may appear under its final name
 * only when complete.
 */
#include "tools/tessery-services/LineArtService.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>

#include "engine/core/Log.h"
#include "engine/net/JsonParse.h"
#include "tools/tessery-services/GuardedHttpServer.h"
#include "tools/tessery-services/LineArtComposer.h"
#include "tools/tessery-services/PngEncoder.h"
#include "tools/tessery-services/ServiceSecrets.h"

namespace tessery::services {

namespace {
// The default `extra` is a JSON null, so it is skipped; an object is merged at the top level,
// giving for a login {"status": 200, "message": "ok", "token": ...}.
void Answer(httplib::Response& response, int status, const std::string& message, nlohmann::json extra = {}) {
    nlohmann::json body = {{"status", status}, {"message", message}};
    if (extra.is_object()) body.update(extra);
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// The body as a JSON object, or none; moved out, never copied.
nlohmann::json ObjectBody(const std::string& text) {
    auto body = engine::JsonParse::Parse(text);
    // Null stands for "no usable body", which the handlers test with is_null; an array such as [1]
    // ends here too.
    if (!body.is_object()) return nlohmann::json();
    return body;
}

// A missing member and one of another type both give the empty text, so a numeric password is
// refused like a wrong one: the configured values are never empty.
std::string Text(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

LineArtService::LineArtService(const ServicesConfig& config, std::function<std::string()> origin)
    : config_(config),
      origin_(std::move(origin)),
      pictures_(config.dataDir / "line-art"),
      clipArt_(ClipArtLibrary::Installed()) {
    if (clipArt_.empty()) engine::Log::Warning("line-art: no clip art found; pages are patterns only");
    // An ofstream does not create folders, so Draw relies on this one being there.
    std::filesystem::create_directories(pictures_);
}

bool LineArtService::IsApp(const std::string& auth) const { return ServiceSecrets::Equal(auth, config_.lineArtAuth); }

std::filesystem::path LineArtService::Draw(const std::string& prompt) {
    // The name depends on the prompt alone, so a repeated prompt finds its earlier picture, even
    // after a restart. A change to the composer therefore shows only for names that have no file
    // yet.
    const auto file = pictures_ / (LineArtComposer::PictureName(prompt) + ".png");
    // Taken before the existence test: a second request for the same prompt waits, then finds the
    // file instead of writing to the same temporary one.
    std::lock_guard lock(drawing_);
    if (std::filesystem::exists(file)) return file;
    const auto canvas = LineArtComposer::Compose(prompt, LineArtComposer::kDefaultSize, &clipArt_);
    const std::string png = PngEncoder::Encode(canvas.Rgba(), canvas.size(), canvas.size());
    const auto temporary = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename. Truncation discards what an
        // interrupted run left behind.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // as well as the flush.
        if (!out.flush()) throw std::runtime_error("could not write " + temporary);
    }
    std::filesystem::rename(temporary, file);
    return file;
}

void LineArtService::Register(GuardedHttpServer& server) {
    server.PostBounded("/api/v1/auth/login", [this](const httplib::Request& request, const std::string& body,
                                                    httplib::Response& response) {
        // The app's own header first: a stranger's body is never parsed.
        const bool app = IsApp(request.get_header_value("x-user-auth"));
        const auto login = app ? ObjectBody(body) : nlohmann::json();
        // The null test comes first and ends the check for callers without the app's header. Each
        // cause gets the same 401, so the answer does not tell which value was wrong.
        if (login.is_null() || !ServiceSecrets::Equal(Text(login, "username"), config_.lineArtUserName) ||
            !ServiceSecrets::Equal(Text(login, "password"), config_.lineArtPassword)) {
            engine::Log::Warning("line-art: login refused");
            return Answer(response, 401, "unauthorised");
        }
        Answer(response, 200, "ok", {{"token", tokens_.Issue()}});
    });

    server.PostBounded("/api/v1/images/line-art", [this](const httplib::Request& request, const std::string& body,
                                                         httplib::Response& response) {
        if (!IsApp(request.get_header_value("x-user-auth")) ||
            !tokens_.IsValid(request.get_header_value("x-user-token")))
            return Answer(response, 401, "unauthorised");
        const auto asked = ObjectBody(body);
        // `asked` is const, and operator[] on a const object requires the key to exist, so
        // contains must come first.
        if (asked.is_null() || !asked.contains("prompt") || !asked["prompt"].is_string())
            return Answer(response, 400, "the body needs a text member \"prompt\"");
        const auto file = Draw(asked["prompt"].get<std::string>());
        engine::Log::Info("line-art: drew " + file.filename().string());
        // The origin is asked for at each request because the port is not known when the service
        // is built.
        Answer(response, 200, "ok", {{"data", {{"image", origin_() + "/line-art/" + file.filename().string()}}}});
    });

    // Names are the composer's own: lower-case letters, digits and dashes, nothing that leaves the folder.
    server.Get(R"(/line-art/([a-z0-9-]+\.png))", [this](const httplib::Request& request, httplib::Response& response) {
        // The pattern must match the whole path, so a ".png.tmp" file still being written cannot
        // be fetched.
        std::ifstream in(pictures_ / request.matches[1].str(), std::ios::binary);
        if (!in) {
            response.status = 404;
            return;
        }
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        response.set_content(std::move(png), "image/png");
    });
}

}  // namespace tessery::services
