// The application object: SDL start-up, the message loop with idle processing, and the error box.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "platform/GamepadDevices.h"

class TDXForm;
class TDXTimer;
class TDXDraw;
class TInputSink;

// The error box's text: the message with a full stop appended when its last character sorts
// after ".".
std::string ErrorBoxText(const std::string& message);

class TApplication {
 public:
  // The error box shows errors until someone sets ShowError.
  TApplication();
  // Starts SDL's video and text subsystems, and its game controllers when it can; raises when
  // video or text fail. Calling it again does nothing.
  void Initialize();
  // Closes what Initialize started; the destructor calls it unless TearDownAtExit is off.
  void Shutdown();
  ~TApplication();
  // The window game turns this off and calls Shutdown at the end of main itself: when the X
  // server goes away Xlib ends the program with exit() from inside the loop, and a teardown then
  // would wait on the lost display for ever.
  bool TearDownAtExit = true;

  // Runs fn; an error that leaves it is shown and the program goes on (key handlers, timer
  // events, the form's creation).
  void Guard(const std::function<void()>& fn);
  void HandleException(const std::exception& error);
  // Where errors are shown: the standard error box by default; the script driver prints them.
  std::function<void(const std::string& text)> ShowError;

  // The message loop: the devices' events go to the input sink, idle turns to the timer. On the
  // desktop it sleeps between turns until the next event or the timer's next due time and returns
  // when the form is closed; in the browser it returns at once, and the browser runs one turn
  // each animation frame until the form is closed (ApplicationRunDesktop.cpp, ApplicationRunWeb.cpp).
  void Run(TDXForm& form, TInputSink& input, TDXTimer& timer, TDXDraw& draw);
  // Run's parts, the same on every system: Begin shows the form and starts typing; Step is one
  // turn (waits at most waitMs for the first event, routes every pending one, then the timer's
  // idle turn and the idle hook) and returns false once the form is closed.
  void Begin(TDXForm& form, TInputSink& input, TDXTimer& timer, TDXDraw& draw);
  bool Step(uint32_t waitMs);
  // How long the desktop's loop may sleep before its next turn.
  uint32_t MillisecondsUntilNextTurn() const;

  // Called on every turn of the message loop after the timer's idle turn, when set; the loop then
  // sleeps at most IdleHookWaitMs between turns. The network session services its connection here.
  std::function<void()> OnIdle;
  static constexpr uint32_t IdleHookWaitMs = 2;

  // False while another window is the active one (the timer's ActiveOnly reads it).
  bool Active = true;
  // The open game controllers; the message loop routes their events.
  TGamepadDevices Gamepads;
 private:
  bool Started = false;
  struct TLoop {
    TDXForm* Form = nullptr;
    TInputSink* Input = nullptr;
    TDXTimer* Timer = nullptr;
    TDXDraw* Draw = nullptr;
  } Loop;
};

extern TApplication Application;
