// Single-line text entry: editing by code points, the character limit, focus by a tap, the end of
// editing, the blinking caret, and SDL's text events through the platform's listeners.
#include <SDL.h>

#include <cstring>
#include <variant>

#include "engine/platform/PlatformEvents.h"
#include "engine/ui/InputField.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Drives a text field through direct calls, simulated taps and synthetic SDL events, and checks
// its text, caret, focus and notifications. The fixture builds one field on a canvas with input,
// wires a text label and a placeholder to it, and records what its two events report in `changes`
// and `ends`. Tests compare those lists as well as the field, so a missing or doubled notification
// shows. Focus is held in one place, read through `InputField::Focused()`, and typed text and keys
// take effect only while the field has it.
class InputFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = MakePixelCanvasWithInput();
        fieldObject = MakeElement("Field", canvas->transform(), {400, 80});
        AddPanel(fieldObject, palette::kCard, 20);
        auto content = MakeElement("Text", fieldObject->transform());
        Stretch(content, 10);
        auto hint = MakeElement("Placeholder", fieldObject->transform());
        Stretch(hint, 10);
        field = fieldObject->AddComponent<InputField>();
        field->textComponent = AddLabel(content, "", 36);
        field->placeholder = AddLabel(hint, "Name", 36, palette::kMuted);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    void TearDown() override {
        Destroy(canvas);
        EngineTest::TearDown();
    }
    // Worked out from the field's rectangle at each call, so it needs `fieldObject` to be alive.
    Vector2 Centre() const { return CentreOf(fieldObject); }
    Ref<GameObject> canvas, fieldObject;
    Ref<InputField> field;
    // Appended in the order the events fire. Nothing clears them within a test, so later
    // expectations count from the start of that test.
    std::vector<std::string> changes, ends;
};

// The caret is a number of code points, not of bytes: "ab" and a two-byte letter take four bytes,
// yet leave it at 3. Each case runs on the same field, from its own start text.
TEST_F(InputFieldTest, EditsByWholeCodePoints) {
    using Step = std::variant<std::string, EditKey>;
    // A limit of 0 means no limit. `steps` holds typed strings and editing keys in one list, so a
    // case can mix them in order.
    struct Case {
        const char* name;
        std::string start;
        int limit;
        std::vector<Step> steps;
        std::string text;
        int caret;
    };
    // Activation puts the caret after the last character, which is why a lone Backspace removes
    // the end of the start text. With limit 3 and two accented letters already there, "ab" has
    // room for its "a" alone; counted in bytes, those letters would already be 4. The expected
    // text is split into two literals because a hex escape runs on over following hex digits and
    // would swallow the "a".
    const Case cases[] = {
        {"insert at the end", "", 0, {"ab", "\xC3\xA7"}, "ab\xC3\xA7", 3},
        {"backspace over two bytes", "h\xC3\xA9", 0, {EditKey::Backspace}, "h", 1},
        {"backspace over three bytes", "\xE6\x97\xA5\xE6\x9C\xAC", 0, {EditKey::Backspace}, "\xE6\x97\xA5", 1},
        {"backspace over four bytes", "a\xF0\x9F\x98\x80", 0, {EditKey::Backspace}, "a", 1},
        {"backspace inside the text",
         "h\xC3\xA9llo",
         0,
         {EditKey::Left, EditKey::Left, EditKey::Left, EditKey::Backspace},
         "hllo",
         1},
        {"backspace at the start", "ab", 0, {EditKey::Home, EditKey::Backspace}, "ab", 0},
        {"delete after the caret", "\xC3\xA9z", 0, {EditKey::Home, EditKey::Delete}, "z", 0},
        {"insert after moving left over a character", "a\xC3\xA9", 0, {EditKey::Left, "x"}, "ax\xC3\xA9", 2},
        {"home and end", "mid", 0, {EditKey::Home, "<", EditKey::End, ">"}, "<mid>", 5},
        {"moves stop at the ends", "ab", 0, {EditKey::Right, EditKey::Home, EditKey::Left, "x"}, "xab", 1},
        {"limit cuts what is typed", "", 3, {"abcd", "e"}, "abc", 3},
        {"limit counts code points",
         "\xC3\xA9\xC3\xA9",
         3,
         {"ab"},
         "\xC3\xA9\xC3\xA9"
         "a",
         3},
        {"limit cuts a set text", "abcdef", 4, {}, "abcd", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit goes in before the text, since setting the text is what cuts it: "abcdef"
        // under 4 becomes "abcd" with no typing at all.
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        for (const auto& step : c.steps) {
            if (auto* s = std::get_if<std::string>(&step))
                field->InsertText(*s);
            else
                field->HandleKey(std::get<EditKey>(step));
        }
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        // The label is checked without a Step in between, so it has to follow the text within the
        // edit call itself.
        EXPECT_EQ(field->textComponent->text, c.text);
        // Ends the session so that the next case starts with a real activation and a fresh caret.
        field->DeactivateInputField();
    }
}

TEST_F(InputFieldTest, TapFocusesAndEnterEndsEditing) {
    Step();
    // Nothing has focus yet, so the text is dropped rather than kept for later.
    field->InsertText("ignored");
    EXPECT_EQ(field->text(), "");
    TapScreen(Centre());
    ASSERT_TRUE(field->isFocused());
    field->InsertText("Jo");
    field->HandleKey(EditKey::Backspace);
    field->HandleKey(EditKey::Left);  // no change: no event
    // "Jo" arrives as one insertion and so gives one event, not one per letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"Jo", "J"}));
    EXPECT_FALSE(field->placeholder->enabled());
    field->HandleKey(EditKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ends, (std::vector<std::string>{"J"}));
    // The first Enter already ended the editing, so a second must not report the same end again.
    field->HandleKey(EditKey::Enter);
    EXPECT_EQ(ends.size(), 1u);

    // The silent setter still brings the placeholder back, but leaves the count of changes at 2.
    // `SetText` below does notify, even though the field is not focused.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(field->placeholder->enabled());
    EXPECT_EQ(changes.size(), 2u);
    field->SetText("Ann");
    EXPECT_EQ(changes.back(), "Ann");
    field->onValueChanged.RemoveAllListeners();
    // With the listeners gone this change is not recorded, so the last entry stays "Ann".
    field->SetText("Bo");
    EXPECT_EQ(changes.back(), "Ann");
}

TEST_F(InputFieldTest, APressElsewhereEndsEditingAndAPressOnTheFieldKeepsIt) {
    Step();
    TapScreen(Centre());
    ASSERT_TRUE(field->isFocused());
    TapScreen(Centre());
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(ends.empty());
    // The field is 80 high, so its edge is 40 from the centre and a point 300 away is well outside
    // it.
    TapScreen(Centre() + Vector2{0, 300});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldTest, FocusMovesToAnotherFieldAndEndsTheFirst) {
    // This field is given no label or placeholder, so taking and losing focus has to work without
    // them.
    auto other = MakeElement("Other", canvas->transform())->AddComponent<InputField>();
    field->ActivateInputField();
    other->ActivateInputField();
    EXPECT_EQ(InputField::Focused(), other.get());
    // Activating the second field ends editing on the first, and its end event fires once, with no
    // explicit deactivation.
    EXPECT_EQ(ends.size(), 1u);
    // A disabled field lets go of the focus.
    other->SetEnabled(false);
    EXPECT_EQ(InputField::Focused(), nullptr);
    // A field that is not interactable refuses focus even when asked for it from code.
    field->interactable = false;
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, CaretBlinksUnderTheClockAndFollowsTheText) {
    field->caretBlinkPeriod = 1;
    field->ActivateInputField();
    ASSERT_TRUE(IsAlive(field->caret));
    Step();
    EXPECT_TRUE(field->caret->enabled());
    // Waits for the hidden half of the blink first; otherwise the wait for a visible caret below
    // would succeed at once and prove nothing.
    StepUntil([&] { return !field->caret->enabled(); }, 60);
    EXPECT_FALSE(field->caret->enabled());
    EXPECT_TRUE(StepUntil([&] { return field->caret->enabled(); }, 60));
    // The text is still empty here, so this is the caret's leftmost place, to which Home must
    // bring it back.
    const float atStart = field->caret->rectTransform()->anchoredPosition().x;
    field->InsertText("Wide");
    Step();
    // Typing restarts the blink, so the caret shows where it now stands.
    EXPECT_TRUE(field->caret->enabled());
    const float afterWord = field->caret->rectTransform()->anchoredPosition().x;
    // The margin of 20 asks for a move as wide as real letters, not a rounding difference.
    EXPECT_GT(afterWord, atStart + 20);
    field->HandleKey(EditKey::Home);
    Step();
    EXPECT_FLOAT_EQ(field->caret->rectTransform()->anchoredPosition().x, atStart);
    field->DeactivateInputField();
    EXPECT_FALSE(field->caret->enabled());
}

// The event starts zeroed and the copy stops one byte short of the buffer, so the text stays
// terminated. Longer text would be cut, possibly inside a character.
SDL_Event TextEvent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return e;
}

// Only the key code is set; modifiers and the rest stay zero, as for a plain key press.
SDL_Event KeyEvent(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// Two text events build a six-letter word. Backspace drops its last letter, then Home and two
// Rights put the caret after the two-byte letter, which the next Backspace removes whole. That
// leaves "Zric" with the caret at 1, where the digit is later inserted.
TEST_F(InputFieldTest, SdlTextEventsReachTheFocusedField) {
    field->ActivateInputField();
    PlatformEvents::Dispatch(TextEvent("Z\xC3\xBC"));
    PlatformEvents::Dispatch(TextEvent("rich"));
    PlatformEvents::Dispatch(KeyEvent(SDLK_BACKSPACE));
    PlatformEvents::Dispatch(KeyEvent(SDLK_HOME));
    PlatformEvents::Dispatch(KeyEvent(SDLK_RIGHT));
    PlatformEvents::Dispatch(KeyEvent(SDLK_RIGHT));
    PlatformEvents::Dispatch(KeyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "Zric");
    // A digit typed into the field is text, not the digit's shortcut.
    auto& number = TouchInput::Main().Action(Shortcut::Number2);
    number.Enable();
    int shortcuts = 0;
    number.AddPerformedHandler([&](const auto&) { ++shortcuts; });
    // SDL reports a typed digit twice, as a key press and as text, so both are sent. The field
    // must take the text and keep the key from the shortcut.
    PlatformEvents::Dispatch(KeyEvent(SDLK_2));
    PlatformEvents::Dispatch(TextEvent("2"));
    Step();
    EXPECT_EQ(field->text(), "Z2ric");
    EXPECT_EQ(shortcuts, 0);
    field->HandleKey(EditKey::Backspace);
    PlatformEvents::Dispatch(KeyEvent(SDLK_RETURN));
    EXPECT_EQ(ends, (std::vector<std::string>{"Zric"}));
    // Unfocused, typing goes nowhere.
    PlatformEvents::Dispatch(TextEvent("x"));
    PlatformEvents::Dispatch(KeyEvent(SDLK_2));
    Step();
    EXPECT_EQ(field->text(), "Zric");
    // The same key now counts once, which also shows that the handler was live while the earlier
    // count stayed at 0.
    EXPECT_EQ(shortcuts, 1);
}

}  // namespace
}  // namespace tessery::testing
