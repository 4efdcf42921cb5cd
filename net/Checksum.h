// A checksum of everything the simulation holds, compared between the two machines.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TGameForm;

// Every sprite's fields in the engine's order and the form's fields its table marks for the
// checksum (shell/FormState.h), the message log's texts except lines `isLocalNotice` names (what
// one machine tells its own player). Display-only state (statistics, full screen, colour depth)
// is left out.
uint64_t StateChecksum(const TGameForm& form, const std::function<bool(const std::string& text)>& isLocalNotice);
