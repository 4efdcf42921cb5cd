// A checksum of everything the simulation holds, compared between the two machines.
#pragma once
#include <cstdint>

class TGameForm;

// Every sprite's fields in the engine's order, the form's counters, settings and squadron table,
// the console's lines and the message log's texts. Display-only state (statistics, full screen,
// colour depth, the local lines) is left out.
uint64_t StateChecksum(const TGameForm& form);
