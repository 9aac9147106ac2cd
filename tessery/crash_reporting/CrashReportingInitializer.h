// Starts the crash-reporting service when the app starts; collection is on in release builds only.
#pragma once

#include "engine/core/Component.h"
#include "engine/services/CrashReporter.h"

namespace tessery {

class CrashReportingInitializer : public engine::ComponentBase<CrashReportingInitializer> {
public:
    void Start() override;

    // Whether this is a development build, in which nothing is collected. A setting for tests.
    bool developmentBuild = kDevelopmentBuild;

#ifdef TESSERY_DEVELOPMENT_BUILD
    static constexpr bool kDevelopmentBuild = true;
#else
    static constexpr bool kDevelopmentBuild = false;
#endif
};

}  // namespace tessery
