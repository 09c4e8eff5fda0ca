// quarnel render FILE -o OUT.png [options]: draws frames of an object headlessly, as the
// workbench would show them, and writes the last one as a PNG.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "render/frame_overlays.h"
#include "render/png_out.h"
#include "render/procedural_steps.h"
#include "render/render_frame.h"
#include "render/view_transform.h"
#include "base/file_io.h"
#include "render/layout.h"
#include "shell/memory.h"
#include "menu/workbench.h"
#include "surface/shadows.h"
#include "menu/surface_commands.h"
#include "menu/frame_settings.h"

namespace {

// Turns a command line into one headless run: parse the options, set up a workbench as the menu
// would, draw the frames and write the requested outputs. RunRender handles help and usage errors,
// ParseOptions fills a RenderOptions without touching a workbench, and Render does the rest. Order
// matters in Render: the view size comes before the buffers, the lights and pictures before the
// object, and the texture coordinates after it. The picture, the pick value and the sound are all
// read from the view as the last frame left it. Exit code 2 means bad options, 1 a failed load or
// write.
constexpr const char* kUsage =
    "usage: quarnel render FILE -o OUT.png [--mode N] [--size WxH] [--angles Y,Z,X]\n"
    "                      [--zoom Z] [--frames K] [--blur]\n"
    "                      [--texture stripes|xor|mandelbrot|none] [--culling]\n"
    "                      [--wav OUT.wav] [--mod OUT.mod]\n"
    "                      [--normals triangles|vertices] [--edges border] [--chunks]\n"
    "                      [--edit vertex|face|edge] [--control-net] [--pick X,Y]\n"
    "                      [--shadow] [--rp-shadows] [--rp-bumps B]\n"
    "Draws FILE in display mode N (0-21, default 0) into a view of WxH pixels (default\n"
    "1520x1008) and writes the last of K frames (default 1) to OUT.png. The rotation advances\n"
    "between frames as in the workbench. Prints 'ms per frame: X' on standard error.\n"
    "--wav and --mod write the sound of the last frame as \"process save\" does (16-bit mono\n"
    "44100 Hz WAV; ProTracker module); with either of them -o may be left out.\n"
    "Overlays as the menu switches them on: --normals (\"draw normal vectors\"), --edges\n"
    "border (\"draw valence edges\"), --chunks (\"show chunks\": a marker per face in its\n"
    "chunk's colour), --edit (the \"edit mesh\" markers; the object then stands still),\n"
    "--control-net (\"edit Bezier object\": the nets and control points of a Bezier object).\n"
    "--pick X,Y prints 'pick: N', what a click at view pixel X,Y would pick in the last\n"
    "frame (a vertex, face, edge, chunk or control point number; -1 for nothing).\n"
    "--shadow draws the planar shadow of the object over the texture background (\"display\n"
    "shadow\"); --rp-shadows switches light 0 off where its shadow map hides a point in modes\n"
    "15 and 16 (\"show RP shadows\"); --rp-bumps B sets the bump strength 0-3 of modes 15 to\n"
    "18 (\"display RP bumps\", default 0).\n"
    "A built-in object can stand in for FILE: @heart, @tetrahedron, @teapot, @teacup,\n"
    "@teaspoon, @box, @triangle, @pipe or @wall.\n";

// The defaults describe a run with just an input and an output. Values are range-checked by
// ParseOptions, so Render uses them without checking again.
struct RenderOptions {
  std::string input, output;
  std::string wav, mod;  // sound of the last frame
  int mode = 0;
  int width = 1520, height = 1008;
  long angles[3] = {0, 0, 0};  // Y, Z, X
  float zoom = -1;             // default: half the view height
  long frames = 1;
  bool blur = false;
  int texture = 0;             // "texture content": stripes, xor, Mandelbrot, none
  bool culling = false;
  // Overlays, as menu states: "draw normal vectors", "draw valence edges", "show chunks",
  // "edit mesh", "edit Bezier object".
  uint8_t normals = 0, borderEdges = 0, chunks = 0, edit = 0, controlNet = 0;
  int pickX = -1, pickY = -1;  // view pixel whose pick value is printed; -1: none
  bool shadow = false;         // "display shadow"
  bool rpShadows = false;      // "show RP shadows"
  int rpBumps = 0;             // "display RP bumps"
};

// The index of `value` in `names`, or -1.
int IndexOf(const std::string& value, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* name : names) {
    if (value == name) return i;
    ++i;
  }
  return -1;
}

// Accepts text that is one decimal number from start to end: "12" passes, while "12a" and "" fail.
// A number too large for long is clamped by strtol to the end of its range, which then fails the
// limits used here. `out` changes on success alone.
bool ParseLong(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// True when `name` ends in `extension` (".png"), in any case.
bool HasExtension(const std::string& name, const char* extension) {
  const size_t n = std::strlen(extension);
  // With "<=" a name that is nothing but the extension is refused: ".png" has 4 characters and n
  // is 4. The check also keeps the index below from going under zero.
  if (name.size() <= n) return false;
  // Just the name is lowered, so `extension` must be given in lower case. The cast to uint8_t is
  // needed because tolower is undefined for negative char values.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(name[name.size() - n + i])) != extension[i]) return false;
  return true;
}

// Returns an empty string when the options are usable, else the reason.
std::string ParseOptions(int argc, char** argv, RenderOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // An empty string stands in for a missing value, so `value` can be read without a null check.
    const char* value = hasValue ? argv[i + 1] : "";
    long v = 0;
    if (arg == "-o" || arg == "--mode" || arg == "--size" || arg == "--angles" || arg == "--zoom" ||
        arg == "--frames" || arg == "--texture" || arg == "--wav" || arg == "--mod" ||
        arg == "--normals" || arg == "--edges" || arg == "--edit" || arg == "--pick" ||
        arg == "--rp-bumps") {
      if (!hasValue) return "option " + arg + " needs a value";
      // Steps over the value so the next round does not take it for an option or the input file.
      // `value` was fetched before the step and still points at it.
      ++i;
    }
    if (arg == "-o") {
      o.output = value;
    } else if (arg == "--wav") {
      o.wav = value;
    } else if (arg == "--mod") {
      o.mod = value;
    } else if (arg == "--mode") {
      if (!ParseLong(value, 0, kDisplayModeCount - 1, v)) return "--mode must be 0 to 21";
      o.mode = int(v);
    } else if (arg == "--size") {
      long w = 0, h = 0;
      const char* x = std::strchr(value, 'x');
      if (!x) return "--size must be WxH";
      // Splits at the first 'x': "800x600" gives "800" here and "600" from x + 1. A second 'x'
      // stays in the height and makes ParseLong refuse it.
      const std::string ws(value, x);
      // The smallest view the workbench lays out is 240 x 370; the largest keeps every buffer
      // index inside 32 bits.
      if (!ParseLong(ws.c_str(), 8, 16384, w) || !ParseLong(x + 1, 8, 16384, h))
        return "--size must be WxH with each side 8 to 16384";
      o.width = int(w);
      o.height = int(h);
    } else if (arg == "--angles") {
      char* end = nullptr;
      const char* p = value;
      // Each number must end at a comma, the third at the end of the text. For "10,20,30" the
      // first pass stops at the comma after 10 and p moves on to "20,30"; "10,20" fails at k = 1
      // because no comma follows 20.
      for (int k = 0; k < 3; ++k) {
        const long a = std::strtol(p, &end, 10);
        if (end == p || a < 0 || a > 255 || (k < 2 && *end != ',') || (k == 2 && *end != '\0'))
          return "--angles must be Y,Z,X with each 0 to 255";
        o.angles[k] = a;
        p = end + 1;
      }
    } else if (arg == "--zoom") {
      char* end = nullptr;
      const float z = std::strtof(value, &end);
      // strtof also reads "nan" and "inf". The comparisons are negated so that NaN, for which both
      // are false, is refused; infinity fails the upper limit.
      if (end == value || *end != '\0' || !(z > 0.0f) || !(z < 1.0e6f))
        return "--zoom must be a positive number";
      o.zoom = z;
    } else if (arg == "--frames") {
      if (!ParseLong(value, 1, 100000, v)) return "--frames must be 1 to 100000";
      o.frames = v;
    } else if (arg == "--texture") {
      const std::string t = value;
      if (t == "stripes") o.texture = 0;
      else if (t == "xor") o.texture = 1;
      else if (t == "mandelbrot") o.texture = 2;
      else if (t == "none") o.texture = 3;
      else return "--texture must be stripes, xor, mandelbrot or none";
    } else if (arg == "--normals") {
      const int k = IndexOf(value, {"triangles", "vertices"});
      if (k < 0) return "--normals must be triangles or vertices";
      // Menu state 0 means off, so the list index is moved up by one: "triangles" becomes 1 and
      // "vertices" 2. The --edit states are made the same way.
      o.normals = uint8_t(k + 1);
    } else if (arg == "--edges") {
      if (IndexOf(value, {"border"}) < 0) return "--edges must be border";
      o.borderEdges = 1;
    } else if (arg == "--edit") {
      const int k = IndexOf(value, {"vertex", "face", "edge"});
      if (k < 0) return "--edit must be vertex, face or edge";
      o.edit = uint8_t(k + 1);
    } else if (arg == "--pick") {
      long x = 0, y = 0;
      const char* comma = std::strchr(value, ',');
      // 16383 is the last pixel index of the largest view allowed. The test against the size
      // really chosen has to wait until all arguments are read, since --size may come after
      // --pick.
      if (!comma || !ParseLong(std::string(value, comma).c_str(), 0, 16383, x) ||
          !ParseLong(comma + 1, 0, 16383, y))
        return "--pick must be X,Y";
      o.pickX = int(x);
      o.pickY = int(y);
    } else if (arg == "--chunks") {
      o.chunks = 1;
    } else if (arg == "--control-net") {
      o.controlNet = 1;
    } else if (arg == "--rp-bumps") {
      if (!ParseLong(value, 0, 3, v)) return "--rp-bumps must be 0 to 3";
      o.rpBumps = int(v);
    } else if (arg == "--shadow") {
      o.shadow = true;
    } else if (arg == "--rp-shadows") {
      o.rpShadows = true;
    } else if (arg == "--blur") {
      o.blur = true;
    } else if (arg == "--culling") {
      o.culling = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option " + arg;
    } else if (o.input.empty()) {
      o.input = arg;
    } else {
      return "more than one input file";
    }
  }
  if (o.input.empty()) return "no input file";
  // Without --pick both values are -1 and pass. This check is what keeps the pick buffer index in
  // Render inside the view.
  if (o.pickX >= o.width || o.pickY >= o.height) return "--pick must lie inside the view";
  if (o.output.empty() && o.wav.empty() && o.mod.empty()) return "no output file (-o OUT.png)";
  if (!o.output.empty() && !HasExtension(o.output, ".png"))
    return o.output + ": the picture is written as PNG; the name must end in .png";
  // Equal names are caught by the text comparison before SameFile is asked. Outputs that were not
  // requested are empty and skipped.
  for (const std::string* out : {&o.output, &o.wav, &o.mod})
    if (!out->empty() && (*out == o.input || SameFile(*out, o.input)))
      return *out + ": the output would replace the input file";
  return "";
}

int Render(const RenderOptions& o) {
  // Every output is checked before any frame is drawn, so a long run never ends in a name that
  // cannot be written.
  std::string failure;
  for (const std::string* out : {&o.output, &o.wav, &o.mod}) {
    if (!out->empty() && !CheckWritable(*out, &failure)) {
      std::fprintf(stderr, "quarnel render: %s: %s\n", out->c_str(), failure.c_str());
      return 1;
    }
  }
  auto wb = std::make_unique<Workbench>();
  Layout& layout = wb->layout;
  layout.viewWidth = o.width;
  layout.viewHeight = o.height;
  layout.viewCentreX = o.width / 2;
  layout.viewCentreY = o.height / 2;
  // The buffers are allocated from the layout, so the view size must be set by now.
  AllocateViewBuffers(wb->view, layout);
  std::copy(std::begin(layout.handleDefaults), std::end(layout.handleDefaults),
            std::begin(layout.handlePositions));
  // The default of -1 selects half the view height, so 1008 pixels give zoom 504.
  wb->viewState.zoom = o.zoom > 0 ? o.zoom : float(o.height / 2);
  wb->viewState.angleY = uint32_t(o.angles[0]);
  wb->viewState.angleZ = uint32_t(o.angles[1]);
  wb->viewState.angleX = uint32_t(o.angles[2]);
  MenuStates& menu = wb->menu;
  menu[ItemDisplayingModel] = uint8_t(o.mode);
  // Motion blur and culling run the other way round from the other switches: state 0 is on and 1
  // is off, hence the swapped values.
  menu[ItemMotionBlur] = o.blur ? 0 : 1;
  menu[ItemBackfaceCulling] = o.culling ? 0 : 1;
  menu[ItemDrawNormalVectors] = o.normals;
  menu[ItemDrawValenceEdges] = o.borderEdges;
  menu[ItemShowChunks] = o.chunks;
  menu[ItemEditMesh] = o.edit;
  menu[ItemEditBezierObject] = o.controlNet;
  menu[ItemDisplayShadow] = o.shadow ? 1 : 0;
  menu[ItemShowRPShadows] = o.rpShadows ? 1 : 0;  // the frame makes the maps for the view
  menu[ItemDisplayRPBumps] = uint8_t(o.rpBumps);
  // The bump strength goes to two places, the menu state and the shadow data, and both must get
  // the same value.
  SetRpBumps(wb->shadows, uint8_t(o.rpBumps));

  SetUpLightsAndPictures(*wb);
  // Value 0, the stripes, leaves the picture as SetUpLightsAndPictures made it. For the others the
  // menu state must be stored first, because TextureContentChosen gets no value of its own.
  if (o.texture != 0) {
    menu[ItemTextureContent] = uint8_t(o.texture);
    TextureContentChosen(*wb);
  }

  // A built-in object keeps the size and zoom chosen above, because its start-up replaces them
  // only where they are not above zero.
  if (!LoadObjectFromPath(*wb, "render", o.input.c_str())) return 1;
  TextureMappingChosen(*wb);  // texture coordinates for the loaded object

  // The clock starts after loading, so the printed time covers the frame loop alone.
  const auto start = std::chrono::steady_clock::now();
  for (long k = 0; k < o.frames; ++k) {
    // As the main loop: nothing to pick, the spline editor's step, the frame and the "edit
    // mesh" markers, then the rotation advances; the last frame drawn is written.
    const FrameState frame = FrameStateOf(*wb);
    // Clearing before each frame keeps numbers drawn by an earlier frame, at other angles, out of
    // the --pick result.
    ClearPickBuffer(ViewOverlayTarget(frame));
    // Building @pipe or @wall sets this state to 2 or 3, so the editor's step runs before their
    // frames are drawn.
    if (menu[ItemSplineObject] != 0) SplineEditorStep(frame);
    RenderFrame(frame);
    if (menu[ItemEditMesh] != 0) DrawFrameEditMarkers(frame);
    // There is no turn after the last frame: with --frames 3 the angles advance twice, and a
    // single frame is drawn at exactly the angles given.
    if (k + 1 < o.frames) AdvanceViewAngles(wb->viewState, ViewTurnSettingsOf(menu));
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "ms per frame: %.3f\n", ms / double(o.frames));
  // The buffer is read row by row: in a view 1520 wide, --pick 10,2 reads entry 2 * 1520 + 10 =
  // 3050. The result goes to standard output, apart from the timing on standard error.
  if (o.pickX >= 0)
    std::printf("pick: %d\n", wb->view.pickBuffer[size_t(o.pickY) * size_t(o.width) + size_t(o.pickX)]);

  // `failure` is captured by reference, so the message shows the text it holds at the time of the
  // call. The returned 1 becomes the exit code.
  auto failed = [&](const std::string& name) {
    std::fprintf(stderr, "quarnel render: %s: %s\n", name.c_str(), failure.c_str());
    return 1;
  };
  if (!o.output.empty()) {
    std::vector<uint8_t> png;
    // The encoder reports just success or failure, so the reason is filled in here for the shared
    // message.
    if (!BuildPngImage(wb->view.viewBuffer.data(), o.width, o.height, png)) {
      failure = "the picture could not be encoded";
      return failed(o.output);
    }
    if (!WriteWholeFile(o.output, png.data(), png.size(), &failure)) return failed(o.output);
  }
  // The sound as "process save" makes it, with the square editor's handle 1 at rest.
  const WavePicture picture = CurrentViewPicture(wb->layout, wb->view);
  // The files are written in the order PNG, WAV, MOD, and the first failure ends the run; files
  // already written stay on disk.
  if (!o.wav.empty() && !WriteWav(o.wav, picture, CurrentWaveTone(wb->layout), &failure)) return failed(o.wav);
  if (!o.mod.empty() && !WriteMod(o.mod, picture, CurrentWaveTone(wb->layout), &failure)) return failed(o.mod);
  return 0;
}

}  // namespace

int RunRender(int argc, char** argv) {
  // Help is looked for among all arguments before any is parsed, so it works even beside options
  // that would be refused.
  for (int i = 1; i < argc; ++i) {
    if (IsHelpArgument(argv[i])) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  RenderOptions options;
  const std::string problem = ParseOptions(argc, argv, options);
  if (!problem.empty()) {
    std::fprintf(stderr, "quarnel render: %s\n%s", problem.c_str(), kUsage);
    return 2;
  }
  // Running Render as a callback puts its large allocations, such as the workbench, the view
  // buffers and the PNG bytes, inside GuardMemory, whose result is the exit code.
  return GuardMemory(nullptr, [&] { return Render(options); });
}
