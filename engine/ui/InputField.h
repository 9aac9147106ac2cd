// Single-line text entry. A tap focuses the field; while focused it takes text and editing keys
// (the SDL backend feeds InsertText and HandleKey; tests call them directly) and shows a blinking
// caret. The content child shows the text, the placeholder child shows while the text is empty.
// Positions and the character limit count code points, never bytes, so a multi-byte character is
// never split.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

class InputField : public ComponentBase<InputField>, public PointerHandler {
public:
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Created under the content on the first focus when unset.
    Ref<Image> caret;
    float caretWidth = 3;
    // Seconds per blink: shown for the first half, hidden for the second.
    float caretBlinkPeriod = 1;
    // Code points; 0 is no limit.
    int characterLimit = 0;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    // The field that takes typed text, if any.
    static InputField* Focused();
    // Turns the platform's text input (and on-screen keyboard) on while a field is focused; the
    // platform layer installs it. The keyboard shortcuts are off meanwhile, so typed digits stay text.
    static void SetPlatformTextInput(std::function<void(bool on)> turn) { platformTextInput_ = std::move(turn); }

    const std::string& text() const { return text_; }
    // Cut to the limit; raises onValueChanged when the text changes. The caret goes to the end.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // In code points from the start.
    int caretPosition() const;
    bool isFocused() const { return Focused() == this; }

    void ActivateInputField();
    // Ends editing and raises onEndEdit; nothing when not focused.
    void DeactivateInputField();
    // Typed UTF-8 at the caret, as much of it as the limit leaves room for.
    void InsertText(std::string_view utf8);
    void HandleKey(EditKey key);

    void OnPointerClick(Vector2) override;
    void OnEnable() override { UpdateVisuals(); }
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    static void SetTyping(bool on);
    // Stores the text and refreshes the view; raises onValueChanged when asked and it changed.
    void Replace(std::string value, size_t caretByte, bool notify);
    void UpdateVisuals();
    void UpdateCaret();
    void EnsureCaret();

    std::string text_;
    size_t caretByte_ = 0;
    float blinkStart_ = 0;
    static inline std::function<void(bool)> platformTextInput_;
};

}  // namespace engine
