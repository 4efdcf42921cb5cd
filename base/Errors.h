// Exception classes of the game; the application's error box shows their messages.
#pragma once
#include <stdexcept>
#include <string>

// Base of every error the game raises on purpose; the application shows `what()`.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A picture name that is not in the catalogue.
class EPictureCollectionError : public Exception {
 public:
  using Exception::Exception;
};

// A display mode that cannot be set, or a colour depth the display does not take.
class EDirectDrawError : public Exception {
 public:
  using Exception::Exception;
};

// A settings file that cannot be opened, read, written or closed.
// Code is the operating-system style code that chose the message (2 = "File not found" ...).
class EInOutError : public Exception {
 public:
  EInOutError(int code, const std::string& message) : Exception(message), ErrorCode(code) {}
  int ErrorCode;
};

// A text that does not convert to an integer or a yes/no value.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
