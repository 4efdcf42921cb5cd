// What both machines share when a session starts: the host's settings and a fresh main menu.
#pragma once
#include "net/Packet.h"

class TGameForm;
class TKeyboard;

TNetSettings SettingsOf(const TGameForm& form);
void ApplySettings(TGameForm& form, const TNetSettings& settings);
// Puts the form where a fresh start puts it (main menu, no sprites, counters, tables, log and
// console empty, timer running) with these settings, so both machines begin the same. Display
// choices (statistics, full screen, colour depth) stay as they are. `frameKeyboard` is the one the
// form's input samples.
void StartShared(TGameForm& form, const TKeyboard& frameKeyboard, const TNetSettings& settings);
