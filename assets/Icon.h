// The game's icon, the one its desktop entry names, built into the program for its window.
#pragma once

class TDXForm;

// Gives the form's window the icon; called once the window exists.
void GiveWindowIcon(TDXForm& form);
