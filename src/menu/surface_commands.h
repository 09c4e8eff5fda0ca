// What the menu commands and start-up do with textures and lights, on the whole workbench.
#pragma once

struct Workbench;

// Start-up set-up: normalises both light tables, builds the two light maps, the bump map (by
// the "bumps mode" state, "random" at start), the stripes texture and the light positions.
void SetUpLightsAndPictures(Workbench& wb);

// "texture content" chosen: generates the texture of the new state, then the bump map, then
// the light positions.
void TextureContentChosen(Workbench& wb);

// "bumps mode" chosen: rebuilds the bump map.
void BumpsModeChosen(Workbench& wb);

// "texture mapping" chosen: recomputes the texture coordinates.
void TextureMappingChosen(Workbench& wb);

// "texture +" shrinks the texture factor by 0.8 and "texture -" grows it by 1.2, then the
// texture coordinates are recomputed; the texture itself is unchanged.
void TexturePlusChosen(Workbench& wb);
void TextureMinusChosen(Workbench& wb);

// "displaying model" chosen (any value): rebuilds the smooth light map from the unchanged lights.
void DisplayingModelChosen(Workbench& wb);

// "random lights": new lights, normalised sources, positions and both light maps.
void RandomLightsChosen(Workbench& wb);
