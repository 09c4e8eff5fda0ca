// SDL2 platform layer.
