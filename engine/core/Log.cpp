/*
 * Writes messages to a coloured stderr logger, then passes them to the registered listeners. The
 * level methods all go through Write, and a mutex guards the listener table, so threads may log
 * and register at the same time.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {

namespace {

spdlog::logger& Logger() {
    // spdlog throws when a logger name is registered twice; the static builds this one once.
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("tessery");
        l->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

struct Listeners {
    std::mutex mutex;
    std::map<int, Log::Listener> map;
    int nextId = 1;
};
Listeners& GetListeners() {
    static Listeners listeners;
    return listeners;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    switch (level) {
        // The message is an argument and not the format, so braces in it print as they are.
        case LogLevel::Info: Logger().info("{}", message); break;
        case LogLevel::Warning: Logger().warn("{}", message); break;
        case LogLevel::Error: Logger().error("{}", message); break;
    }
    std::map<int, Listener> copy;
    {
        auto& l = GetListeners();
        std::lock_guard lock(l.mutex);
        // Listeners are called from a copy, outside the lock, so one may remove itself without
        // deadlock. One removed meanwhile may still get this message.
        copy = l.map;
    }
    for (auto& [id, listener] : copy) listener(level, message);
}

int Log::AddListener(Listener listener) {
    auto& l = GetListeners();
    std::lock_guard lock(l.mutex);
    // Ids count up and are not reused, so the map calls listeners in order of registration.
    const int id = l.nextId++;
    l.map[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    auto& l = GetListeners();
    std::lock_guard lock(l.mutex);
    l.map.erase(id);
}

}  // namespace engine
