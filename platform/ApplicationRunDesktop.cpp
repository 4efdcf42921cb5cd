// The desktop's message loop: turns one after another, sleeping in between until an event comes or
// the timer is due.
#include "platform/Application.h"

void TApplication::Run(TDXForm& form, TInputSink& input, TDXTimer& timer, TDXDraw& draw) {
  Begin(form, input, timer, draw);
  while (Step(MillisecondsUntilNextTurn())) {
  }
}
