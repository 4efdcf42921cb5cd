// Root of the components, so event handlers can be told who sent an event.
#pragma once

class TObject {
 public:
  virtual ~TObject() = default;
};
