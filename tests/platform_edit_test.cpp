// The form's key routing (key preview, Tab, clicks, focus loss) and the edit box's own editing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/DXForm.h"
#include "platform/Edit.h"

namespace {

// A window-less form with one edit box at its design place; every handler call is logged.
struct RoutingTest : ::testing::Test {
  TDXForm Form;
  TEdit Box;
  std::vector<std::string> Log;

  RoutingTest() {
    Form.AddControl(&Box);
    // The key comes by reference, so a handler can clear it and so keep it from the box.
    Form.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
      Log.push_back("form down " + std::to_string(key) + (shift & ssAlt ? " alt" : ""));
    };
    Form.OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { Log.push_back("form up " + std::to_string(key)); };
    Form.OnDeactivate = [this] { Log.push_back("deactivate"); };
    Box.OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState) {
      // The sender is mentioned only when it is wrong, so a correct call leaves plain entries such
      // as "box down 13".
      Log.push_back("box down " + std::to_string(key) + (sender == &Box ? "" : " wrong sender"));
    };
  }
};

// The first key, W (87), comes while the box is hidden and reaches the form alone. Return (13)
// then reaches the form first and the focused box second.
TEST_F(RoutingTest, FormSeesEveryKeyBeforeTheFocusedBox) {
  Form.DispatchKeyDown('W', 0);
  Box.SetVisible(true);
  Box.SetFocus();
  Form.DispatchKeyDown(vk::Return, ssAlt);
  Form.DispatchKeyUp(vk::Return, 0);
  EXPECT_EQ(Log, (std::vector<std::string>{"form down 87", "form down 13 alt", "box down 13", "form up 13"}));
}

TEST_F(RoutingTest, AKeyClearedByTheFormDoesNotReachTheBox) {
  Box.SetVisible(true);
  Box.SetFocus();
  // Replaces the logging handler, so an empty log means that the box's handler was not called.
  Form.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { key = 0; };
  Form.DispatchKeyDown('A', 0);
  EXPECT_TRUE(Log.empty());
}

TEST_F(RoutingTest, TabFocusesTheVisibleBoxAndIsNotTypedIntoIt) {
  Form.DispatchKeyDown(vk::Tab, 0);
  EXPECT_FALSE(Box.Focused());  // hidden boxes never take the focus
  Box.SetVisible(true);
  Form.DispatchKeyDown(vk::Tab, 0);
  EXPECT_TRUE(Box.Focused());
  EXPECT_EQ(Form.FocusedEdit(), &Box);
  Form.DispatchKeyDown(vk::Tab, 0);
  // The third Tab arrives while the box has the focus, yet there is no "box down 9": the form
  // keeps Tab to itself.
  EXPECT_EQ(Log, (std::vector<std::string>{"form down 9", "form down 9", "form down 9"}));
}

TEST_F(RoutingTest, ClicksFocusAVisibleBoxUnderThePoint) {
  // The point lies inside the box's rectangle, but a hidden box takes no clicks.
  Form.DispatchClick(20, 60);
  EXPECT_FALSE(Box.Focused());
  Box.SetVisible(true);
  Form.DispatchClick(15, 60);   // just left of the box
  Form.DispatchClick(137, 60);  // just right of it (16 + 121)
  Form.DispatchClick(20, 77);   // just below it (56 + 21)
  EXPECT_FALSE(Box.Focused());
  // The last column and row that belong to the box: 16 + 121 - 1 = 136 and 56 + 21 - 1 = 76.
  Form.DispatchClick(136, 76);
  EXPECT_TRUE(Box.Focused());
}

// Hiding has to clear the focus on both sides, in the box and in the form. Otherwise typed text
// would still go into a box nobody can see. The form itself keeps getting keys, here X (88).
TEST_F(RoutingTest, HidingTheBoxTakesItsFocusAndItsKeys) {
  Box.SetVisible(true);
  Box.SetFocus();
  Box.SetVisible(false);
  EXPECT_FALSE(Box.Focused());
  EXPECT_EQ(Form.FocusedEdit(), nullptr);
  Box.SetFocus();
  EXPECT_FALSE(Box.Focused());
  Form.DispatchText("x");
  Form.DispatchKeyDown('X', 0);
  EXPECT_EQ(Box.Text, "");
  EXPECT_EQ(Log, std::vector<std::string>{"form down 88"});
  // Shown again, it waits for Tab or a click.
  Box.SetVisible(true);
  EXPECT_FALSE(Box.Focused());
}

TEST_F(RoutingTest, TypedTextGoesIntoTheFocusedBoxOnly) {
  Box.SetVisible(true);
  // Nothing has the focus yet, so this text is dropped and does not appear once the box is
  // focused.
  Form.DispatchText("a");
  Box.SetFocus();
  Form.DispatchText("bé");
  EXPECT_EQ(Box.Text, "bé");
}

// Gaining the focus logs nothing; only losing it raises the event.
TEST_F(RoutingTest, LosingTheWindowFocusRaisesDeactivate) {
  Form.DispatchFocus(true);
  Form.DispatchFocus(false);
  EXPECT_EQ(Log, std::vector<std::string>{"deactivate"});
}

// Without a window the calls must return quietly, but the form's own state still changes: the
// border style is remembered and Close marks the form closed.
TEST(FormWithoutWindow, WindowOperationsDoNothing) {
  TDXForm form;
  form.Show();
  form.SetClientSize(640, 480);
  form.SetBorderStyle(bsNone);
  form.SavePlacement();
  form.RestorePlacement();
  EXPECT_EQ(form.BorderStyle(), bsNone);
  EXPECT_FALSE(form.IsClosed());
  form.Close();
  EXPECT_TRUE(form.IsClosed());
}

// "a", "é" (2 bytes), "€" (3 bytes), "😀" (4 bytes), "b".
const std::string Mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b";

// Carets are byte offsets into the UTF-8 text. In Mixed the characters start at 0, 1, 3, 6 and 10,
// and the end is 11. Back at 10 therefore removes bytes 6 to 9 and leaves the caret at 6, while
// two steps left from 10 go to 6 and then 3.
TEST(EditBox, EditingKeysWorkOnWholeCharacters) {
  struct Case {
    const char* Name;
    std::size_t Caret;
    std::vector<uint16_t> Keys;
    std::string Text;
    std::size_t CaretAfter;
  };
  const Case cases[] = {
      {"back over the 4-byte character", 10, {vk::Back}, "a\xC3\xA9\xE2\x82\xAC" "b", 6},
      {"back twice", 11, {vk::Back, vk::Back}, "a\xC3\xA9\xE2\x82\xAC", 6},
      {"back at the start", 0, {vk::Back}, Mixed, 0},
      {"delete the 3-byte character", 3, {vk::Delete}, "a\xC3\xA9\xF0\x9F\x98\x80" "b", 3},
      {"delete at the end", 11, {vk::Delete}, Mixed, 11},
      {"left steps over 4 then 3 bytes", 10, {vk::Left, vk::Left}, Mixed, 3},
      {"right steps over 2 bytes", 1, {vk::Right}, Mixed, 3},
      {"left at the start", 0, {vk::Left}, Mixed, 0},
      {"right at the end", 11, {vk::Right}, Mixed, 11},
      {"home then delete", 6, {vk::Home, vk::Delete}, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 0},
      {"end then back", 0, {vk::End, vk::Back}, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10},
      {"other keys do nothing", 3, {'A', vk::Return, vk::Up}, Mixed, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new box for each case, so no text or caret carries over. KeyDown is called directly, which
    // needs neither a form nor the focus.
    TEdit box;
    box.Text = Mixed;
    box.Caret = c.Caret;
    for (uint16_t key : c.Keys) box.KeyDown(key, 0);
    EXPECT_EQ(box.Text, c.Text);
    EXPECT_EQ(box.Caret, c.CaretAfter);
  }
}

TEST(EditBox, InsertTextGoesInAtTheCaret) {
  TEdit box;
  box.Text = Mixed;
  box.Caret = 3;
  box.InsertText("\xC3\xB6x");
  EXPECT_EQ(box.Text, "a\xC3\xA9\xC3\xB6x\xE2\x82\xAC\xF0\x9F\x98\x80" "b");
  // The inserted text has 3 bytes, two for the "ö" and one for the "x", so the caret moves from 3
  // to 6 and stands behind it.
  EXPECT_EQ(box.Caret, 6u);
}

// Text and Caret are plain fields, so replacing the text does not move the caret. Code that uses
// the caret has to bring it back to a valid place first.
TEST(EditBox, ACaretLeftInvalidByReplacedTextIsMendedBeforeUse) {
  TEdit box;
  box.Text = Mixed;
  box.Caret = 11;
  box.Text.clear();  // the console empties the box this way
  box.KeyDown(vk::Back, 0);
  // The old caret of 11 lies past the end of the empty text and is brought back to 0, where Back
  // has nothing to delete.
  EXPECT_EQ(box.Caret, 0u);
  box.Text = Mixed;
  box.Caret = 5;  // inside the 3-byte character
  // The character covers bytes 3 to 5, so the caret goes back to its start. Inserting at 5 would
  // split it and leave invalid UTF-8.
  EXPECT_EQ(box.CaretPosition(), 3u);
  box.InsertText("-");
  EXPECT_EQ(box.Text, "a\xC3\xA9-\xE2\x82\xAC\xF0\x9F\x98\x80" "b");
}

TEST(EditBox, OwnHandlerRunsBeforeTheEditingKey) {
  TEdit box;
  box.Text = "ab";
  box.Caret = 2;
  std::string seen;
  // Records the text as the handler finds it: "ab" shows that Back has not yet removed the "b".
  box.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { seen = box.Text; };
  box.KeyDown(vk::Back, 0);
  EXPECT_EQ(seen, "ab");
  EXPECT_EQ(box.Text, "a");
  // A raising handler abandons the key.
  box.OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw std::runtime_error("bad value"); };
  // The exception leaves KeyDown before the editing step, so the text is still "a" afterwards.
  EXPECT_THROW(box.KeyDown(vk::Back, 0), std::runtime_error);
  EXPECT_EQ(box.Text, "a");
}

TEST(EditBox, OnChangeFollowsEveryVisibleChangeOnly) {
  TEdit box;
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  // Returns how many notifications one action caused. The box itself carries over from step to
  // step, so the order of the checks below matters.
  const auto changedBy = [&](auto action) {
    const int before = changes;
    action();
    return changes - before;
  };
  EXPECT_EQ(changedBy([&] { box.SetFocus(); }), 0);  // hidden: nothing happens
  EXPECT_EQ(changedBy([&] { box.SetVisible(true); }), 1);
  EXPECT_EQ(changedBy([&] { box.SetVisible(true); }), 0);
  EXPECT_EQ(changedBy([&] { box.SetFocus(); }), 1);
  EXPECT_EQ(changedBy([&] { box.InsertText("ab"); }), 1);
  EXPECT_EQ(changedBy([&] { box.InsertText(""); }), 0);
  // The caret goes from 2 to 1 here and to 0 with Home. A second Home and a Back at 0 change
  // nothing and must stay silent, while Delete removes the "a".
  EXPECT_EQ(changedBy([&] { box.KeyDown(vk::Left, 0); }), 1);
  EXPECT_EQ(changedBy([&] { box.KeyDown(vk::Home, 0); }), 1);
  EXPECT_EQ(changedBy([&] { box.KeyDown(vk::Home, 0); }), 0);
  EXPECT_EQ(changedBy([&] { box.KeyDown(vk::Back, 0); }), 0);
  EXPECT_EQ(changedBy([&] { box.KeyDown(vk::Delete, 0); }), 1);
  EXPECT_EQ(changedBy([&] { box.KeyDown('Q', 0); }), 0);
  // Hiding changes two things, visibility and focus, but must notify once. The KillFocus after it
  // finds the focus already gone.
  EXPECT_EQ(changedBy([&] { box.SetVisible(false); }), 1);  // hidden and unfocused at once
  EXPECT_EQ(changedBy([&] { box.KillFocus(); }), 0);
}

}  // namespace
