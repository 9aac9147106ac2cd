// A clickable element: raises onClick on a click while interactable. Its target graphic, when set,
// darkens while pressed.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public ComponentBase<Button>, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    UIEvent<> onClick;

    // What a click does; also for code and tests that press the button without a pointer.
    void Press();

    void OnPointerDown(Vector2) override;
    void OnPointerUp(Vector2) override;
    void OnPointerClick(Vector2) override { Press(); }
    void RemapReferences(const CloneMap& map) override { targetGraphic = map.Map(targetGraphic); }

private:
    Color restingColor_;
    bool tinted_ = false;
};

}  // namespace engine
