#include "surface/light_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

uint32_t Bgr(uint32_t texel) { return texel & 0xFFFFFF; }
uint32_t Pack(uint32_t b, uint32_t g, uint32_t r) { return b | g << 8 | r << 16; }

LightSource OneChannelLight(uint16_t d, uint16_t a, uint16_t s) {
  return {{0, 0, -1}, {d, 0, 0}, {a, 0, 0}, {s, 0, 0, 0}};
}

// Light 0 as given, the other two dark, so a texel shows light 0 alone.
Lights SingleLight(LightSource light) {
  Lights lights;
  lights.sources = {light, LightSource{}, LightSource{}};
  return lights;
}

}  // namespace

TEST(LightMaps, LightColourFormula) {
  struct Case { float d; uint16_t D, A, S; uint32_t blue; };
  for (Case c : {
           Case{1, 51, 15, 235, 235},   // full light gives the specular value
           Case{0, 51, 15, 235, 12},    // 235 x 15 / 301 = 11.71
           Case{0, 0, 0, 0, 0},         // a dark channel
           Case{0, 0, 1, 1, 0},         // 0.5 rounds to even
           Case{0, 0, 5, 5, 2},         // 2.5 rounds to even
           Case{0, 0, 3, 3, 2},         // 1.5 rounds to even
           Case{0.5f, 100, 0, 100, 25}, // 100 x (50 + 100 / 65536) / 200 = 25.0008
           Case{1, 0, 0, 1000, 255},    // clamped
       }) {
    const uint32_t colour = LightColour(c.d, OneChannelLight(c.D, c.A, c.S));
    EXPECT_EQ(colour & 0xFF, c.blue) << c.d << " " << c.D << " " << c.A << " " << c.S;
    EXPECT_EQ(colour >> 8 & 0xFFFF, 0u);  // dark green and red channels
  }
}

TEST(LightMaps, TexelsOfTheStartUpLights) {
  auto pictures = std::make_unique<Pictures>();
  Lights lights;
  NormaliseLightSources(lights);
  BuildSmoothLightMap(lights, *pictures);
  BuildEnvironmentMap(lights, *pictures);
  // Worked out independently in double precision; each byte is the strongest light's.
  const std::vector<uint32_t>& smooth = pictures->smoothLightMap;
  const std::vector<uint32_t>& environment = pictures->environmentMap;
  struct Case { const std::vector<uint32_t>* map; int row, col; uint32_t bgr; };
  for (Case c : {Case{&smooth, 256, 256, Pack(235, 255, 109)},
                 Case{&smooth, 0, 256, Pack(16, 59, 55)},
                 Case{&smooth, 100, 400, Pack(34, 115, 55)},
                 Case{&smooth, 511, 0, Pack(224, 255, 255)},
                 Case{&environment, 0, 0, Pack(16, 59, 55)},
                 Case{&environment, 256, 256, Pack(235, 255, 55)},
                 Case{&environment, 300, 200, Pack(58, 154, 74)}})
    EXPECT_EQ(Bgr((*c.map)[size_t(c.row * 512 + c.col)]), c.bgr)
        << (c.map == &smooth ? "smooth " : "environment ") << c.row << "," << c.col;
  for (size_t i = 0; i < smooth.size(); ++i) {
    ASSERT_EQ(smooth[i] >> 24, 0xFFu);
    ASSERT_EQ(environment[i] >> 24, 0xFFu);
  }
  // At each spot centre every byte reaches at least that light's specular value.
  for (const LightSource& light : lights.sources) {
    const int col = int(std::lround(256 + 256 * light.direction.x));
    const int row = int(std::lround(256 + 256 * light.direction.y));
    const uint32_t texel = pictures->environmentMap[size_t(row * 512 + col)];
    for (int k = 0; k < 3; ++k) EXPECT_GE(texel >> (8 * k) & 0xFF, light.specular[k]) << row;
    EXPECT_EQ(texel >> 24, 0xFFu);
  }
}

TEST(LightMaps, SmoothLightMapRowIsNormalX) {
  // A light leaning towards +x lights row 410 (x = 0.6) fully, column 410 (y = 0.6) much less.
  Lights lights = SingleLight({{0.6f, 0, -0.8f}, {100, 0, 0}, {10, 0, 0}, {200, 0, 0, 0}});
  auto pictures = std::make_unique<Pictures>();
  BuildSmoothLightMap(lights, *pictures);
  const uint32_t alongX = Bgr(pictures->smoothLightMap[410 * 512 + 256]);
  const uint32_t alongY = Bgr(pictures->smoothLightMap[256 * 512 + 410]);
  EXPECT_GE(alongX, 199u);
  EXPECT_NEAR(double(alongY), 48, 1);  // d = 0.64: 200 x (10 + 64 + 0.16) / 310
}

TEST(LightMaps, EnvironmentMapColumnIsX) {
  Lights lights = SingleLight({{0.6f, 0, -0.8f}, {100, 0, 0}, {10, 0, 0}, {200, 0, 0, 0}});
  auto pictures = std::make_unique<Pictures>();
  BuildEnvironmentMap(lights, *pictures);
  EXPECT_EQ(Bgr(pictures->environmentMap[256 * 512 + 410]), 200u);
  EXPECT_LT(Bgr(pictures->environmentMap[410 * 512 + 256]), 100u);
  // Far from the spot only the ambient term is left: 200 x 10 / 310 = 6.45.
  EXPECT_EQ(Bgr(pictures->environmentMap[0]), 6u);
}
