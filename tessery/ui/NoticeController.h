// A short line of text shown over the screen for a few seconds and then put away: where a shared
// picture went, why a page could not be opened or saved. A newer notice replaces the one showing.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace tessery {

class NoticeController : public engine::ComponentBase<NoticeController> {
public:
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Text> messageText;
    // Seconds a notice stays up.
    float duration = 4;

    void Show(const std::string& message);
    void Hide();
    bool IsShowing() const;
    // The notice showing, or the last one shown.
    const std::string& LastMessage() const { return lastMessage_; }

    void Awake() override { Hide(); }
    void Update() override;

private:
    float remaining_ = 0;
    std::string lastMessage_;
};

}  // namespace tessery
