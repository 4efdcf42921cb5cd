// The application object: the error box's text, errors leaving handlers, and the message loop
// feeding SDL's events to the form and idle turns to the frame timer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/DXTimer.h"
#include "platform/Edit.h"
#include "base/Errors.h"
#include "platform/InputSink.h"
#include "tests/PlatformTesting.h"

namespace {

// Follows errors and events through the global application object. The first tests compare the
// error box's wording and what Guard passes to ShowError; the loop tests push SDL events into the
// queue and let Run hand them through a sink to the form, with timer frames in idle turns. The
// handlers write into one log, so one comparison checks both content and order. Run returns only
// once the form is closed, so a test has to arrange its SDL_QUIT before calling it.
TEST(ErrorBox, FullStopOnlyAfterCharactersSortingAfterIt) {
  // The last byte decides: "d" (0x64), "7" (0x37) and "?" (0x3F) sort after "." (0x2E) and get a
  // full stop, while ")" (0x29), "!" (0x21), "-" (0x2D) and a blank (0x20) sort before it and get
  // none. An empty message stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"File not found", "File not found."},
      {"Display mode cannot be changed (640x480 16bit)", "Display mode cannot be changed (640x480 16bit)"},
      {"abc.", "abc."},
      {"'x' is not a valid integer value", "'x' is not a valid integer value."},
      {"Error 7", "Error 7."},  // digits sort after "."
      {"Why?", "Why?."},
      {"Stop!", "Stop!"},
      {"dash-", "dash-"},
      {"trailing blank ", "trailing blank "},
      {"r\xC3\xA4j\xC3\xA4hdys", "r\xC3\xA4j\xC3\xA4hdys."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text) << message;
}

// The handler captures this, so the object must stay where it is while installed. The destructor
// clears the handler rather than restoring an earlier one, so two of these must not overlap.
struct ShownErrors {
  std::vector<std::string> Texts;
  ShownErrors() { Application.ShowError = [this](const std::string& text) { Texts.push_back(text); }; }
  ~ShownErrors() { Application.ShowError = nullptr; }
};

// The third call proves that neither exception got past Guard. The texts show the full stop rule
// applied on the way to ShowError.
TEST(ErrorBox, GuardShowsTheErrorAndGoesOn) {
  ShownErrors shown;
  bool after = false;
  Application.Guard([] { throw EInOutError(2, "File not found"); });
  Application.Guard([] { throw std::runtime_error("Display mode cannot be changed (640x480 8bit)"); });
  Application.Guard([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(shown.Texts, (std::vector<std::string>{"File not found.", "Display mode cannot be changed (640x480 8bit)"}));
}

// Hands the loop's events straight to the form, as the game's input hub does outside network play.
struct FormSink : TInputSink {
  // Held by reference, so the form has to outlive the sink.
  TDXForm& Form;
  explicit FormSink(TDXForm& form) : Form(form) {}
  void KeyDown(uint16_t key, TShiftState shift) override { Form.DispatchKeyDown(key, shift); }
  void KeyUp(uint16_t key, TShiftState shift) override { Form.DispatchKeyUp(key, shift); }
  void Text(const std::string& text) override { Form.DispatchText(text); }
  void Click(int x, int y) override { Form.DispatchClick(x, y); }
  void Focus(bool gained) override { Form.DispatchFocus(gained); }
  void Pad(const TPadEvent&) override {}
};

// A real window under SDL's offscreen driver; events are pushed into SDL's queue before Run.
struct LoopTest : ::testing::Test {
  // Members are built from top to bottom and destroyed in reverse: Form has to come before Sink
  // and Draw, and Clock before Timer, because those are constructed from them.
  ShownErrors Shown;
  TManualClock Clock;
  TDXForm Form;
  FormSink Sink{Form};
  TEdit Box;
  TDXDraw Draw{Form};
  TDXTimer Timer{Clock};
  std::vector<std::string> Log;

  LoopTest() {
    StartOffscreenSdl();
    // The queue belongs to the whole process, so events left by an earlier test would otherwise
    // turn up in this log.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Form.CreateWindow("loop", 0, 0, 640, 480);
    Form.AddControl(&Box);
    Draw.AddOverlay(&Box);
    Box.SetVisible(true);
    Form.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
      Log.push_back("down " + std::to_string(key) + (shift & ssAlt ? " alt" : ""));
      // Raised after the push, so the log still shows that the key arrived.
      if (key == vk::F5) throw std::runtime_error("F5 is not a key of the game");
    };
    Form.OnKeyUp = [this](TObject*, uint16_t& key, TShiftState) { Log.push_back("up " + std::to_string(key)); };
    Form.OnDeactivate = [this] { Log.push_back("deactivate"); };
    Timer.Interval = 0;
    Timer.SetEnabled(true);
  }
  // A test may end with the application inactive, and the flag is global: left false, it would
  // keep the next test's frames from running.
  ~LoopTest() override { Application.Active = true; }

  static void PushKey(Uint32 type, SDL_Keycode keycode, SDL_Scancode scancode, Uint16 modifiers = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    // SDL copies the event into its queue, so the local one may go out of scope.
    SDL_PushEvent(&event);
  }
  static void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
  }
};

TEST_F(LoopTest, EventsReachTheFormAndIdleTurnsTheTimerUntilClosed) {
  int frames = 0;
  Timer.OnTimer = [&](TObject*, int) {
    Log.push_back("frame");
    // The count goes up before the throw, so the failed frame counts as the first and the third
    // one still comes to queue the quit.
    if (++frames == 1) throw std::runtime_error("frame failed");  // shown, and the loop goes on
    if (frames == 3) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
  PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
  PushKey(SDL_KEYDOWN, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK);  // no code: not routed
  PushKey(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5);               // its handler raises
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // Inside the edit box, which covers x 16 to 136 and y 56 to 76 at its design place.
  click.button.x = 20;
  click.button.y = 60;
  SDL_PushEvent(&click);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
  SDL_PushEvent(&text);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Without this the application would stay inactive, no frame would run, and the quit queued by
  // the third frame would never come.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);

  Application.Run(Form, Sink, Timer, Draw);

  EXPECT_TRUE(Form.IsClosed());
  EXPECT_TRUE(Application.Active);
  EXPECT_EQ(Box.Text, "\xC3\xA9");  // the click focused the box, then the text went in
  // Caps Lock leaves no entry, and the first frame is listed although it raised, since it logs
  // before throwing.
  EXPECT_EQ(Log, (std::vector<std::string>{"down 13 alt", "up 13", "down 116", "deactivate", "frame", "frame",
                                           "frame"}));
  EXPECT_EQ(Shown.Texts, (std::vector<std::string>{"F5 is not a key of the game.", "frame failed."}));
}

TEST_F(LoopTest, AnInactiveApplicationRunsNoFrames) {
  Timer.OnTimer = [&](TObject*, int) { Log.push_back("frame"); };
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // With an interval of 0 the loop would run frames all the time it waits for this.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  Application.Run(Form, Sink, Timer, Draw);
  // Joined before the checks, because destroying a thread that is still joinable ends the program.
  closer.join();
  EXPECT_FALSE(Application.Active);
  EXPECT_EQ(Log, std::vector<std::string>{"deactivate"});
}

}  // namespace
