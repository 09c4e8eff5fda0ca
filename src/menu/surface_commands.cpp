/*
 * Regenerates pictures, light data and texture coordinates after a menu choice or at start-up. The
 * functions read the item states already stored in the workbench, so a new state must be set
 * before the call. Results stay in the shared pictures, lights and mesh.
 */
#include "menu/surface_commands.h"

#include "menu/workbench.h"
#include "surface/light_maps.h"
#include "surface/tex_coords.h"
#include "surface/textures.h"

void SetUpLightsAndPictures(Workbench& wb) {
  // Both light tables are normalised first because the maps below are built from them.
  NormaliseLightSources(wb.lights);
  NormaliseShadingLights(wb.lights);
  BuildSmoothLightMap(wb.lights, wb.pictures);
  BuildEnvironmentMap(wb.lights, wb.pictures);
  // At start-up "bumps mode" is "random", so the still empty texture is not read.
  GenerateBumpMap(wb.pictures, wb.menu[ItemBumpsMode], wb.randomSeed);
  GenerateStripes(wb.pictures);
  UpdateLightPositions(wb.lights);
}

void TextureContentChosen(Workbench& wb) {
  switch (wb.menu[ItemTextureContent]) {
    case ContentStripes: GenerateStripes(wb.pictures); break;
    case ContentXor: GenerateXor(wb.pictures); break;
    case ContentMandelbrot:
      GenerateFractal(wb.pictures, wb.view.scratchImage, wb.layout.viewWidth,
                      wb.layout.viewHeight, wb.cpuCount, wb.pictures.textureFactor);
      break;
    case ContentNone: GenerateBlank(wb.pictures); break;
    // Other states keep the present texture, but the bump map and light positions are still
    // refreshed.
    default: break;
  }
  // Follows the texture step because some bumps modes read the texture.
  GenerateBumpMap(wb.pictures, wb.menu[ItemBumpsMode], wb.randomSeed);
  UpdateLightPositions(wb.lights);
}

void BumpsModeChosen(Workbench& wb) {
  GenerateBumpMap(wb.pictures, wb.menu[ItemBumpsMode], wb.randomSeed);
}

void TextureMappingChosen(Workbench& wb) {
  GenerateTexCoords(wb.mesh, wb.pictures.textureFactor, wb.menu[ItemTextureMapping]);
}

void TexturePlusChosen(Workbench& wb) {
  // The steps are not inverses: from 1.0, plus gives 0.8 and a following minus gives 0.96.
  wb.pictures.textureFactor *= 0.8f;
  GenerateTexCoords(wb.mesh, wb.pictures.textureFactor, wb.menu[ItemTextureMapping]);
}

void TextureMinusChosen(Workbench& wb) {
  wb.pictures.textureFactor *= 1.2f;
  GenerateTexCoords(wb.mesh, wb.pictures.textureFactor, wb.menu[ItemTextureMapping]);
}

void DisplayingModelChosen(Workbench& wb) { BuildSmoothLightMap(wb.lights, wb.pictures); }

void RandomLightsChosen(Workbench& wb) {
  RandomiseLights(wb.lights, wb.randomSeed);
  // Fresh random lights need normalising before the positions and both maps are derived from them.
  NormaliseLightSources(wb.lights);
  UpdateLightPositions(wb.lights);
  BuildSmoothLightMap(wb.lights, wb.pictures);
  BuildEnvironmentMap(wb.lights, wb.pictures);
}
