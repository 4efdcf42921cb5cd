// The operating system's services beside files, the same on every system: who plays, the
// environment and the local time. SystemPosix.cpp on Linux and in the browser, SystemWindows.cpp
// on Windows.
#pragma once
#include <ctime>
#include <string>

// The login name of the player running the game, as the system gives it (UTF-8); empty when it
// has none. net/Address.cpp makes the default player name of it.
std::string LoginName();
// Sets an environment variable for this process and what it starts (the headless game's SDL
// drivers).
void SetEnvironment(const std::string& name, const std::string& value);
// The local time of day of `seconds`. platform/Clock.cpp.
std::tm LocalTime(std::time_t seconds);
