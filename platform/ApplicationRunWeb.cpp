// The browser's message loop: the browser calls one turn each animation frame, so nothing in the
// game ever waits; when the form closes the page says so and the turns stop.
#include "platform/Application.h"

#include <emscripten.h>

namespace {

void Turn(void* application) {
  if (static_cast<TApplication*>(application)->Step(0)) return;
  emscripten_cancel_main_loop();
  EM_ASM(if (Module.vantorEnded) Module.vantorEnded(););
}

}  // namespace

void TApplication::Run(TDXForm& form, TInputSink& input, TDXTimer& timer, TDXDraw& draw) {
  Begin(form, input, timer, draw);
  // 0: at the browser's own rate; false: return, so main's caller keeps the game it made.
  emscripten_set_main_loop_arg(Turn, this, 0, false);
}
