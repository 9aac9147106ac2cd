// The line-art image service: POST /api/v1/auth/login (checks "x-user-auth", user name and
// password, answers a token), POST /api/v1/images/line-art (checks "x-user-auth" and
// "x-user-token", draws the page and answers its address), GET /line-art/<name>.png. Pages
// draw on the clip art of the shipped pages.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "tools/tessery-services/ClipArtLibrary.h"
#include "tools/tessery-services/ServicesConfig.h"
#include "tools/tessery-services/TokenRegistry.h"

namespace tessery::services {

class GuardedHttpServer;

class LineArtService {
public:
    // `origin` gives the address the pictures are served from, e.g. "http://127.0.0.1:8765".
    LineArtService(const ServicesConfig& config, std::function<std::string()> origin);
    void Register(GuardedHttpServer& server);

    std::filesystem::path PicturesDirectory() const { return pictures_; }

private:
    bool IsApp(const std::string& auth) const;
    // The picture's file, drawn when it is not there yet.
    std::filesystem::path Draw(const std::string& prompt);

    const ServicesConfig& config_;
    std::function<std::string()> origin_;
    std::filesystem::path pictures_;
    TokenRegistry tokens_;
    ClipArtLibrary clipArt_;
    std::mutex drawing_;
};

}  // namespace tessery::services
