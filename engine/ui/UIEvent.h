// An event whose handlers code attaches and removes: AddListener gives an id for RemoveListener;
// a handler attached or removed while the event is raised takes effect from the next raise.
#pragma once

#include <functional>
#include <map>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    int AddListener(Handler handler) {
        handlers_[nextId_] = std::move(handler);
        return nextId_++;
    }
    void RemoveListener(int id) { handlers_.erase(id); }
    void RemoveAllListeners() { handlers_.clear(); }
    int listenerCount() const { return int(handlers_.size()); }

    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [id, handler] : snapshot) handler(args...);
    }

private:
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
