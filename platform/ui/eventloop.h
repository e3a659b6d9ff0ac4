#pragma once

namespace ui {

/// Lets the application handle the events waiting in the queue (ProcessMessages).
void processEvents();

/// Blocks the calling thread for ms milliseconds without handling events (Sleep).
void sleepFor(int ms);

/// Handles events for about ms milliseconds (a short wait that keeps the screen alive).
void processEventsFor(int ms);

} // namespace ui
