// The OpenGL peer of the frame benchmarks: draws the same mesh at the same view size offscreen
// through EGL (Mesa's llvmpipe when there is no GPU, or when LIBGL_ALWAYS_SOFTWARE=1) and prints
// milliseconds per frame for
//   gouraud  - lighting per vertex, colours interpolated (what display mode "Gourad" does)
//   phong    - the normal interpolated and the lighting computed per pixel
// The object turns one angle unit per frame about the same axis as the workbench's, with the
// same orthographic projection and zoom, so both draw the same pixels' worth of work. Back faces
// are drawn, as the workbench draws them while its "backface culling" is off (as it starts);
// --cull leaves them out, as the workbench does with culling on.
//
//   gl_peer [--torus 100k|1M|10M | --torus-rings R S | FILE] [--size W H] [--frames N]
//           [--shader gouraud|phong|both] [--cull] [--ppm OUT.ppm]
// --ppm writes the last frame of the last shader, to check that the peer draws the object.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../bench_meshes.h"
#include "menu/load_object.h"
#include "render/view_transform.h"
#include "base/file_io.h"
#include "menu/frame_settings.h"

namespace {

const char* kVertexGouraud = R"(#version 300 es
uniform mat3 rotation;        // the view rotation (row vectors, so rotation * p here)
uniform float zoom;
uniform vec2 viewSize;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
out vec3 colour;
void main() {
  vec3 p = rotation * position * zoom;
  vec3 n = rotation * normal;
  gl_Position = vec4(2.0 * p.x / viewSize.x, -2.0 * p.y / viewSize.y, p.z / (2.0 * zoom), 1.0);
  float d = max(-n.z, 0.0);
  float s = pow(d, 32.0);
  colour = min(vec3(0.1, 0.1, 0.12) + d * vec3(0.7, 0.6, 0.5) + s * vec3(0.4), vec3(1.0));
}
)";

const char* kFragmentGouraud = R"(#version 300 es
precision mediump float;
in vec3 colour;
out vec4 pixel;
void main() { pixel = vec4(colour, 1.0); }
)";

const char* kVertexPhong = R"(#version 300 es
uniform mat3 rotation;
uniform float zoom;
uniform vec2 viewSize;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
out vec3 viewNormal;
void main() {
  vec3 p = rotation * position * zoom;
  viewNormal = rotation * normal;
  gl_Position = vec4(2.0 * p.x / viewSize.x, -2.0 * p.y / viewSize.y, p.z / (2.0 * zoom), 1.0);
}
)";

const char* kFragmentPhong = R"(#version 300 es
precision highp float;
in vec3 viewNormal;
out vec4 pixel;
void main() {
  vec3 n = normalize(viewNormal);
  float d = max(-n.z, 0.0);
  float s = pow(d, 32.0);
  pixel = vec4(min(vec3(0.1, 0.1, 0.12) + d * vec3(0.7, 0.6, 0.5) + s * vec3(0.4), vec3(1.0)), 1.0);
}
)";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "gl_peer: %s\n", what);
  std::exit(1);
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "%s\n", log);
    Fail("a shader does not compile");
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, vertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragment));
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) Fail("a shader program does not link");
  return program;
}

// A context without a window: the surfaceless platform where Mesa offers it, else the default
// display with a 1 x 1 pbuffer. Drawing goes to a framebuffer object of the view size.
void MakeContext() {
  EGLDisplay display = EGL_NO_DISPLAY;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay)
    display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    Fail("no EGL display");
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  if (configs == 0) {
    const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    eglChooseConfig(display, anySurface, &config, 1, &configs);
  }
  if (configs == 0) Fail("no EGL configuration for OpenGL ES 3");
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) Fail("no OpenGL ES 3 context");
  EGLSurface surface = EGL_NO_SURFACE;
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbuffer);
    if (!eglMakeCurrent(display, surface, surface, context)) Fail("cannot make the context current");
  }
}

struct Options {
  std::string file;
  int rings = 250, sides = 200;
  int width = 1520, height = 1008;
  int frames = 0;  // 0: as many as fit in about two seconds, at least 5
  bool gouraud = true, phong = true;
  bool cull = false;
  std::string ppm;
};

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) Fail(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--torus") {
      const std::string size = next();
      bool found = false;
      for (const auto& t : bench::kTorusSizes)
        if (size == t.name) o.rings = t.rings, o.sides = t.sides, found = true;
      if (!found) Fail("--torus takes 100k, 1M or 10M");
    } else if (a == "--torus-rings") {
      o.rings = std::atoi(next());
      o.sides = std::atoi(next());
    } else if (a == "--size") {
      o.width = std::atoi(next());
      o.height = std::atoi(next());
    } else if (a == "--frames") {
      o.frames = std::atoi(next());
    } else if (a == "--shader") {
      const std::string s = next();
      o.gouraud = s == "gouraud" || s == "both";
      o.phong = s == "phong" || s == "both";
    } else if (a == "--cull") {
      o.cull = true;
    } else if (a == "--ppm") {
      o.ppm = next();
    } else if (a == "-h" || a == "--help") {
      std::puts("gl_peer [--torus 100k|1M|10M | --torus-rings R S | FILE] [--size W H] "
                "[--frames N] [--shader gouraud|phong|both] [--cull] [--ppm OUT.ppm]");
      std::exit(0);
    } else if (!a.empty() && a[0] != '-') {
      o.file = a;
    } else {
      Fail(("unknown option " + a).c_str());
    }
  }
  if (o.rings < 3 || o.sides < 3 || o.width < 8 || o.height < 8) Fail("bad size");
  return o;
}

// Milliseconds per frame of `program` over the mesh, turning as the workbench does.
double TimeFrames(GLuint program, GLsizei indexCount, const Options& o, ViewState view,
                  int* framesDrawn) {
  glUseProgram(program);
  const GLint rotation = glGetUniformLocation(program, "rotation");
  glUniform1f(glGetUniformLocation(program, "zoom"), view.zoom);
  glUniform2f(glGetUniformLocation(program, "viewSize"), float(o.width), float(o.height));
  MenuStates menu = InitialMenuStates();
  menu[ItemRunStop] = 1;
  auto frame = [&] {
    BuildViewRotation(view);
    glUniformMatrix3fv(rotation, 1, GL_FALSE, view.viewRotation.data());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    glFinish();
    AdvanceViewAngles(view, ViewTurnSettingsOf(menu));
  };
  for (int i = 0; i < 3; ++i) frame();  // shader compilation and first-touch costs
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int n = 0;
  for (;;) {
    frame();
    ++n;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (o.frames > 0 ? n >= o.frames : (n >= 5 && seconds >= 2.0)) {
      *framesDrawn = n;
      return seconds * 1e3 / n;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = ParseOptions(argc, argv);
  auto wb = std::make_unique<Workbench>();
  if (!o.file.empty()) {
    std::vector<uint8_t> image;
    if (!ReadWholeFile(o.file, image)) Fail("cannot read the file");
    wb->objectImages.objectFileImage = std::make_shared<const std::vector<uint8_t>>(std::move(image));
    if (!LoadObject(*wb, 'f').fileUsed) Fail("the file cannot be used");
  } else {
    bench::BuildTorus(*wb, o.rings, o.sides);
  }
  const Mesh& mesh = wb->mesh;

  MakeContext();
  GLuint framebuffer = 0, buffers[2] = {};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, o.width, o.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, o.width, o.height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Fail("the offscreen framebuffer is incomplete");
  glViewport(0, 0, o.width, o.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  if (o.cull) glEnable(GL_CULL_FACE);  // front faces turn counter-clockwise once y points up
  glClearColor(0, 0, 0, 1);

  // Positions and normals interleaved, indices of the faces in use (deleted faces left out).
  std::vector<float> vertexData;
  vertexData.reserve(size_t(mesh.vertexCount) * 6);
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    const Vec3 p = mesh.vertices[size_t(i)], n = mesh.vertexNormals[size_t(i)];
    vertexData.insert(vertexData.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  std::vector<uint32_t> indices;
  indices.reserve(size_t(mesh.faceCount) * 3);
  for (int32_t i = 0; i < mesh.faceCount; ++i) {
    const Face f = mesh.faces[size_t(i)];
    if (f.a < 0 || f.a == f.b || f.b == f.c || f.a == f.c) continue;
    indices.insert(indices.end(), {uint32_t(f.a), uint32_t(f.b), uint32_t(f.c)});
  }
  GLuint arrays = 0, vbo[2] = {};
  glGenVertexArrays(1, &arrays);
  glBindVertexArray(arrays);
  glGenBuffers(2, vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexData.size() * sizeof(float)), vertexData.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);

  // The workbench's start-up view: zoom half the view height, the object centred.
  ViewState view;
  view.zoom = float(o.height / 2);
  view.angleY = 30;
  view.angleX = 20;
  std::printf("renderer: %s, %d x %d, %d faces\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), o.width, o.height,
              int(indices.size() / 3));
  struct Shader {
    bool wanted;
    const char *name, *vertex, *fragment;
  } shaders[] = {{o.gouraud, "gouraud", kVertexGouraud, kFragmentGouraud},
                 {o.phong, "phong", kVertexPhong, kFragmentPhong}};
  // The first program the peer draws with stays about 2.5 times slower for as long as it is
  // used (Mesa 22 llvmpipe, LLVM 15: 34 against 13 ms at 100k faces, the same pixels, whichever
  // shader comes first; a longer warm-up of the same program does not help). A few frames of a
  // throw-away program first, so that every timed program gets the peer's usual speed.
  {
    Options warm = o;
    warm.frames = 1;
    int frames = 0;
    TimeFrames(Link(kVertexGouraud, kFragmentGouraud), GLsizei(indices.size()), warm, view, &frames);
  }
  for (const Shader& s : shaders) {
    if (!s.wanted) continue;
    int frames = 0;
    const double ms = TimeFrames(Link(s.vertex, s.fragment), GLsizei(indices.size()), o, view, &frames);
    std::printf("%s: %.2f ms per frame (%d frames)\n", s.name, ms, frames);
    std::fflush(stdout);
  }
  if (!o.ppm.empty()) {
    std::vector<uint8_t> rgba(size_t(o.width) * size_t(o.height) * 4);
    glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::FILE* f = std::fopen(o.ppm.c_str(), "wb");
    if (!f) Fail("cannot write the picture");
    std::fprintf(f, "P6\n%d %d\n255\n", o.width, o.height);
    for (int y = o.height - 1; y >= 0; --y)  // OpenGL rows run bottom-up
      for (int x = 0; x < o.width; ++x) std::fwrite(&rgba[(size_t(y) * size_t(o.width) + size_t(x)) * 4], 1, 3, f);
    std::fclose(f);
  }
  return 0;
}
