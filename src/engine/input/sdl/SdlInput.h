#pragma once

union SDL_Event;

namespace eng
{

class InputQueue;

// Drains SDL's event queue into ours. Pointer positions come in logical pixels: SDL's renderer rescales mouse
// events for its logical size, so a window without such a renderer reports window pixels.
// [x] left/right/middle buttons, motion, wheel  [x] Escape -> "Back", other keys by name, repeats dropped
// [x] focus lost/gained, quit  [ ] touch events (the mouse stands for the finger)
// pump false takes only what an earlier pump (or a wait for events) already queued: asking the window system again
// a moment later finds nothing new and costs a round of socket reads.
void PollSdlEvents(InputQueue& queue, bool pump = true);
// Translates one SDL event; false when it is not one of ours (the caller may pass it on, e.g. to the editor UI).
bool TranslateSdlEvent(const SDL_Event& event, InputQueue& queue);

} // namespace eng
