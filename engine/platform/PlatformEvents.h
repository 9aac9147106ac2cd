// The SDL event pump, run in the frame's Events stage once the platform window is open: each event
// goes to every listener in the order they were added (input backends subscribe here). A window
// close or quit request ends the frame loop; window resizes update Screen before listeners hear.
#pragma once

#include <functional>
#include <map>

union SDL_Event;

namespace engine {

class PlatformEvents {
public:
    using Listener = std::function<void(const SDL_Event&)>;
    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // A listener for the moment before the app goes to the background (a phone's home button, a
    // page's tab hidden or closed): the last safe time to save. Removed with RemoveListener.
    static int AddWillEnterBackgroundListener(std::function<void()> listener);

    // Hands every queued SDL event to the listeners.
    static void Pump();
    // Hands one event to the listeners as if SDL had queued it (tests, synthetic input).
    static void Dispatch(const SDL_Event& event);

private:
    static inline std::map<int, Listener> listeners_;
    static inline int nextId_ = 1;
};

}  // namespace engine
