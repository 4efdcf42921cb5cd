// Starts SDL for the platform tests; every test program already asks for the offscreen video
// driver and the software renderer (tests/support/TestEnvironment.cpp).
#pragma once
#include "platform/Application.h"

inline void StartOffscreenSdl() { Application.Initialize(); }
