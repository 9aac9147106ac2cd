/*
 * Show starts a countdown of duration seconds, which Update runs down by each frame's time until
 * it calls Hide; a newer notice restarts it in full.
 */
#include "tessery/ui/NoticeController.h"

#include "engine/core/Time.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery {

void NoticeController::Show(const std::string& message) {
    lastMessage_ = message;
    UtilitiesGeneral::Print(message);
    if (messageText) messageText->text = message;
    if (mainPanel) mainPanel->SetActive(true);
    remaining_ = duration;
}

void NoticeController::Hide() {
    remaining_ = 0;
    if (mainPanel) mainPanel->SetActive(false);
}

bool NoticeController::IsShowing() const { return mainPanel && mainPanel->activeSelf(); }

void NoticeController::Update() {
    // Zero means no countdown is running, so Hide is not repeated every frame.
    if (remaining_ <= 0) return;
    remaining_ -= engine::Time::deltaTime();
    if (remaining_ <= 0) Hide();
}

}  // namespace tessery
