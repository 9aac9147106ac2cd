/*
 * Keeps the edited text as UTF-8 with a caret stored as a byte offset, and lets one field at a
 * time hold the focus through a shared pointer. Typing, keys and the text setters all go through
 * Replace, which stores text and caret, refreshes the children and then raises the change event.
 * Activation and deactivation switch the platform's text input together with the focus. While
 * focused, Update redraws the caret so that it blinks.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Not owning: a field has to clear this before it goes away, which OnDisable and OnDestroy do.
InputField* focused = nullptr;

// Bytes after the first in a multi-byte UTF-8 character look like 10xxxxxx. In é, the bytes C3 A9,
// only A9 matches.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset of the code point boundary before `at` (0 stays 0).
size_t PreviousBoundary(const std::string& s, size_t at) {
    if (at == 0) return 0;
    // Steps back over continuation bytes to a leading one: from the end of "aé", offset 3, it
    // passes 2 and stops at 1.
    do --at;
    while (at > 0 && IsContinuation(s[at]));
    return at;
}

size_t NextBoundary(const std::string& s, size_t at) {
    // At the end the offset comes back unchanged, which is how Delete knows there is nothing to
    // remove.
    if (at >= s.size()) return s.size();
    do ++at;
    while (at < s.size() && IsContinuation(s[at]));
    return at;
}

int CodePointCount(std::string_view s) {
    int n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The longest start of `s` of at most `count` whole code points.
std::string_view FirstCodePoints(std::string_view s, int count) {
    size_t at = 0;
    for (int i = 0; i < count && at < s.size(); ++i) {
        do ++at;
        while (at < s.size() && IsContinuation(s[at]));
    }
    // The result is a view into the same bytes as the argument, so it lasts only as long as they
    // do.
    return s.substr(0, at);
}

}  // namespace

InputField* InputField::Focused() { return focused; }

int InputField::caretPosition() const { return CodePointCount(std::string_view(text_).substr(0, caretByte_)); }

void InputField::SetText(std::string_view value) {
    const auto cut = characterLimit > 0 ? FirstCodePoints(value, characterLimit) : value;
    // The cut is copied before Replace overwrites text_, so passing a view of the field's own text
    // works.
    Replace(std::string(cut), cut.size(), true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    const auto cut = characterLimit > 0 ? FirstCodePoints(value, characterLimit) : value;
    Replace(std::string(cut), cut.size(), false);
}

void InputField::Replace(std::string value, size_t caretByte, bool notify) {
    // Compared before the move, since text_ holds the new value afterwards.
    const bool changed = value != text_;
    text_ = std::move(value);
    caretByte_ = std::min(caretByte, text_.size());
    // Restarting the blink shows the caret straight after an edit or a caret move.
    blinkStart_ = Time::time();
    UpdateVisuals();
    // Raised last, so listeners find the text, caret and children already up to date.
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::SetTyping(bool on) {
    TouchInput::Main().keyboardShortcutsEnabled = !on;
    if (platformTextInput_) platformTextInput_(on);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled() || isFocused()) return;
    // The previous field ends its edit first, so its onEndEdit comes before this field takes the
    // focus.
    if (focused) focused->DeactivateInputField();
    focused = this;
    caretByte_ = text_.size();
    blinkStart_ = Time::time();
    // The caret has to exist before UpdateVisuals, which places it, and the focus has to be set by
    // then or it would stay hidden.
    EnsureCaret();
    SetTyping(true);
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before the refresh, which hides the caret, and before onEndEdit, so a listener that
    // deactivates the field again does nothing.
    focused = nullptr;
    SetTyping(false);
    UpdateVisuals();
    onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
    if (!isFocused() || utf8.empty()) return;
    // With a limit of 10 and 8 code points present, only the first 2 typed are kept. The lower
    // bound of 0 covers text already over the limit.
    if (characterLimit > 0) utf8 = FirstCodePoints(utf8, std::max(characterLimit - CodePointCount(text_), 0));
    if (utf8.empty()) return;
    std::string value = text_;
    value.insert(caretByte_, utf8);
    Replace(std::move(value), caretByte_ + utf8.size(), true);
}

void InputField::HandleKey(EditKey key) {
    if (!isFocused()) return;
    switch (key) {
        case EditKey::Backspace: {
            const size_t from = PreviousBoundary(text_, caretByte_);
            // Nothing lies before the caret, so neither the text nor the blink changes.
            if (from == caretByte_) return;
            Replace(text_.substr(0, from) + text_.substr(caretByte_), from, true);
            return;
        }
        case EditKey::Delete: {
            const size_t to = NextBoundary(text_, caretByte_);
            if (to == caretByte_) return;
            Replace(text_.substr(0, caretByte_) + text_.substr(to), caretByte_, true);
            return;
        }
        // Caret moves reuse Replace with unchanged text to restart the blink and reposition the
        // caret.
        case EditKey::Left: Replace(text_, PreviousBoundary(text_, caretByte_), false); return;
        case EditKey::Right: Replace(text_, NextBoundary(text_, caretByte_), false); return;
        case EditKey::Home: Replace(text_, 0, false); return;
        case EditKey::End: Replace(text_, text_.size(), false); return;
        case EditKey::Enter:
        case EditKey::Escape: DeactivateInputField(); return;
    }
}

void InputField::OnPointerClick(Vector2) { ActivateInputField(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
    // A destroyed field raises nothing: its listeners may be gone with it.
    if (isFocused()) {
        focused = nullptr;
        SetTyping(false);
    }
}

void InputField::Update() {
    if (isFocused()) UpdateCaret();
}

void InputField::RemapReferences(const CloneMap& map) {
    textComponent = map.Map(textComponent);
    placeholder = map.Map(placeholder);
    caret = map.Map(caret);
}

void InputField::EnsureCaret() {
    if (IsAlive(caret) || !IsAlive(textComponent)) return;
    auto go = GameObject::Create<RectTransform>("Caret", &textComponent->gameObject()->transform());
    go->layer = gameObject()->layer;
    auto& rt = static_cast<RectTransform&>(go->transform());
    // Both anchors sit on the content's left edge and span 70 percent of its height: 28 units for
    // content 40 high.
    rt.SetAnchors({0, 0.15f}, {0, 0.85f});
    rt.SetPivot({0.5f, 0.5f});
    caret = go->AddComponent<Image>();
    caret->color = textComponent->color;
    // Otherwise the caret could catch pointer rays meant for the elements beneath it.
    caret->raycastTarget = false;
}

void InputField::UpdateVisuals() {
    if (IsAlive(textComponent)) textComponent->text = text_;
    if (IsAlive(placeholder)) placeholder->SetEnabled(text_.empty());
    UpdateCaret();
}

void InputField::UpdateCaret() {
    if (!IsAlive(caret)) return;
    // With a period of 1, the caret shows at 0.3 s and hides at 0.7 s. A period of 0 or less skips
    // the modulo and keeps it steady.
    const bool show = isFocused() && caretBlinkPeriod > 0 &&
                      std::fmod(Time::time() - blinkStart_, caretBlinkPeriod) < caretBlinkPeriod / 2;
    caret->SetEnabled(isFocused() && (caretBlinkPeriod <= 0 || show));
    if (!isFocused() || !IsAlive(textComponent) || !textComponent->rectTransform()) return;
    // Where the caret sits along the content's line, from the content's left edge.
    const float width = textComponent->rectTransform()->rect().width;
    const float before = textComponent->LineWidth(text_.substr(0, caretByte_));
    const int column = int(textComponent->alignment) % 3;
    // For a content width of 300 and a line of 100, the line starts at 0, 100 or 200 for left,
    // centre or right. With 40 of text before the caret, a centred one sits at 140.
    const float lineStart = column == 0 ? 0
                                        : (column == 1 ? (width - textComponent->LineWidth(text_)) / 2
                                                       : width - textComponent->LineWidth(text_));
    auto* rt = caret->rectTransform();
    if (!rt) return;
    // The height is 0 because sizeDelta adds to the anchors' span, which already gives the caret
    // its height.
    rt->SetSizeDelta({caretWidth, 0});
    rt->SetAnchoredPosition({lineStart + before, 0});
}

}  // namespace engine
