// SDL2 window, events, blits and message boxes.
