#pragma once

// Handles what waits for the user-interface thread now (events, timers, and
// the messages of other processes that the Qt message pump delivers), without
// blocking: the wait loops of the CAD link stay responsive through it.
void PumpMessages();
