// The system clipboard's text. Called by the network screen: a pasted address, the address a host
// gives out.
#pragma once
#include <string>

// UTF-8; empty when the clipboard holds no text or cannot be read.
std::string ClipboardText();
// False when the system refused it.
bool PutOnClipboard(const std::string& text);
