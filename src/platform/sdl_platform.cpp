#include "platform/sdl_platform.h"

#include <SDL.h>

#include <signal.h>
#include <sys/prctl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/virtual_keys.h"
#include "platform/event_script.h"

namespace {

// SIGINT and SIGTERM end the program cleanly: the next poll turns them into the window being
// closed. While a message box waits for its button no poll comes, so there the signal ends the
// process at once rather than being held until somebody clicks.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gInMessageBox = 0;

void OnStopSignal(int signal) {
  if (gInMessageBox) _exit(128 + signal);
  gStopSignal = signal;
}

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool IsHeadlessDriver(const char* driver) {
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// The window surface the window system was last sent whole, with room for the changed rows of
// the next present: a present that finds the same surface sends only what changed.
struct ShownSurface {
  SDL_Surface* surface = nullptr;
  int width = 0, height = 0;
  std::vector<int> changedFrom, changedTo;  // per row, the changed columns [from, to)
  std::vector<SDL_Rect> rects;
};

void PresentBlits(SDL_Window* window, const Blit* blits, int count, ShownSurface* shown);

// Runs presents on a thread of their own, one at a time, so that copying the pictures into the
// window and the window system's showing them overlap the main loop's pause. The thread starts
// with the first background present.
class PresentWorker {
 public:
  ~PresentWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

  // Starts a present of copies of the blit records (the pixels they point to are read later),
  // followed by `afterwards`. Waits for the one before first. Without a thread both run here.
  void Start(SDL_Window* window, const Blit* blits, int count, std::function<void()> afterwards) {
    Finish();
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        PresentBlits(window, blits, count, nullptr);
        if (afterwards) afterwards();
        return;
      }
    }
    {
      std::lock_guard lock(mutex_);
      window_ = window;
      blits_.assign(blits, blits + count);
      afterwards_ = std::move(afterwards);
      pending_ = true;
    }
    wake_.notify_one();
  }

  // Returns once no present is running or waiting.
  void Finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
  }

  // The window system lost or resized the window's picture: the next present sends it whole.
  void ForgetShown() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
    shown_.surface = nullptr;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || stop_; });
      if (!pending_) return;
      // The records stay put while pending_ is set: Start waits for it to clear first.
      lock.unlock();
      PresentBlits(window_, blits_.data(), int(blits_.size()), &shown_);
      if (afterwards_) {
        try {
          afterwards_();
        } catch (...) {
          // Work done after a present only saves time later; failing, it is simply not done.
        }
      }
      lock.lock();
      afterwards_ = nullptr;
      pending_ = false;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  SDL_Window* window_ = nullptr;
  std::vector<Blit> blits_;
  std::function<void()> afterwards_;
  bool pending_ = false, stop_ = false;
  ShownSurface shown_;  // used by the thread during a present; forgotten between presents
  std::thread thread_;
};

struct SdlSession {
  SDL_Window* window = nullptr;
  std::deque<ScriptStep> script;
  bool headless = false;  // a video driver without a screen: message boxes go to stderr
  PresentWorker presenter;

  ~SdlSession() {
    presenter.Finish();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
};

int TranslateKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + int(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + int(sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyF1 + int(sym - SDLK_F1);
  switch (sym) {
    case SDLK_KP_PLUS: return KeyNumpadPlus;
    case SDLK_KP_MINUS: return KeyNumpadMinus;
    case SDLK_TAB: return KeyTab;
    case SDLK_SPACE: return KeySpace;
    case SDLK_PAUSE: return KeyPause;
    case SDLK_ESCAPE: return KeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyReturn;
    case SDLK_BACKSPACE: return KeyBackspace;
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_PAGEUP: return KeyPageUp;
    case SDLK_PAGEDOWN: return KeyPageDown;
    case SDLK_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_SLASH:
    case SDLK_KP_DIVIDE: return KeySlash;
    default: return 0;
  }
}

// Turns one SDL event into a window event; false for events the program does not use.
bool TranslateEvent(SdlSession& session, const SDL_Event& in, WindowEvent& out) {
  out = WindowEvent{};
  switch (in.type) {
    case SDL_QUIT: out.type = EventType::Destroy; return true;
    case SDL_WINDOWEVENT:
      switch (in.window.event) {
        case SDL_WINDOWEVENT_CLOSE: out.type = EventType::Destroy; return true;
        case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Paint; return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.type = EventType::Size;
          out.width = in.window.data1;
          out.height = in.window.data2;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::Size; return true;  // 0 x 0
        case SDL_WINDOWEVENT_RESTORED:
          out.type = EventType::Size;
          if (session.window) SDL_GetWindowSize(session.window, &out.width, &out.height);
          return true;
        default: return false;
      }
    case SDL_KEYDOWN:
      out.type = EventType::KeyDown;
      out.key = TranslateKey(in.key.keysym.sym);
      out.mods = ((in.key.keysym.mod & KMOD_CTRL) ? kModCtrl : 0) |
                 ((in.key.keysym.mod & KMOD_SHIFT) ? kModShift : 0);
      return out.key != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = in.type == SDL_MOUSEBUTTONDOWN;
      if (in.button.button == SDL_BUTTON_LEFT)
        out.type = down ? EventType::LeftDown : EventType::LeftUp;
      else if (in.button.button == SDL_BUTTON_RIGHT)
        out.type = down ? EventType::RightDown : EventType::RightUp;
      else
        return false;
      out.x = in.button.x;
      out.y = in.button.y;
      return true;
    }
    case SDL_MOUSEMOTION:
      out.type = EventType::MouseMove;
      out.x = in.motion.x;
      out.y = in.motion.y;
      return true;
    case SDL_MOUSEWHEEL:
      if (in.wheel.y == 0) return false;
      out.type = EventType::Wheel;
      out.wheel = 120 * (in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y);
      SDL_GetGlobalMouseState(&out.x, &out.y);  // the wheel reports screen coordinates
      return true;
    case SDL_DROPFILE:
      if (!in.drop.file) return false;
      out.type = EventType::DropFile;
      out.path = in.drop.file;
      SDL_free(in.drop.file);
      return true;
    default: return false;
  }
}

bool PollEvent(SdlSession& session, WindowEvent& event) {
  if (gStopSignal) {
    gStopSignal = 0;
    event = WindowEvent{};
    event.type = EventType::Destroy;
    return true;
  }
  if (!session.script.empty()) {
    ScriptStep& step = session.script.front();
    if (step.waits > 0) {
      --step.waits;
    } else {
      event = step.event;
      session.script.pop_front();
      if (event.type != EventType::None) return true;
    }
  }
  SDL_Event in;
  while (SDL_PollEvent(&in)) {
    // A pointer move followed at once by another only says where the pointer was on its way:
    // the later one wins, as the window system folds moves together while a frame is drawn.
    // Without this a slow frame (a ten-million-face object) lets moves pile up one per frame
    // ahead of a click or Escape.
    SDL_Event next;
    if (in.type == SDL_MOUSEMOTION &&
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_MOUSEMOTION)
      continue;
    if (TranslateEvent(session, in, event)) return true;
    if (in.type == SDL_DROPFILE && in.drop.file) SDL_free(in.drop.file);
  }
  return false;
}

// Calls gap(x, length) for each run of pixels of row y (in a surface `width` wide) that none of
// the blits covers.
template <class Gap>
void ForEachUncovered(int width, int y, const Blit* blits, int count, Gap gap) {
  int starts[4], ends[4], n = 0;
  for (int i = 0; i < count && n < 4; ++i) {
    const Blit& b = blits[i];
    if (b.pixels && y >= b.y && y < b.y + b.height && b.width > 0) {
      starts[n] = std::clamp(b.x, 0, width);
      ends[n] = std::clamp(b.x + b.width, 0, width);
      ++n;
    }
  }
  // Sort the few covered spans by their start; the gaps lie between them.
  for (int i = 1; i < n; ++i)
    for (int j = i; j > 0 && starts[j] < starts[j - 1]; --j) {
      std::swap(starts[j], starts[j - 1]);
      std::swap(ends[j], ends[j - 1]);
    }
  int x = 0;
  for (int i = 0; i <= n; ++i) {
    const int stop = i < n ? starts[i] : width;
    if (stop > x) gap(x, stop - x);
    if (i < n) x = std::max(x, ends[i]);
  }
}

// Paints black every pixel of row y that none of the blits covers: after a resize the window
// surface may hold anything there (parts of old frames), and nothing else ever draws it.
void ClearUncovered(SDL_Surface* surface, int y, const Blit* blits, int count) {
  auto* row = static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
  const int bytes = surface->format->BytesPerPixel;
  ForEachUncovered(surface->w, y, blits, count, [row, bytes](int x, int length) {
    std::memset(row + size_t(x) * size_t(bytes), 0, size_t(length) * size_t(bytes));
  });
}

// Writes `want` (n pixels; black when null) over `have` where they differ, in blocks of 64
// pixels, and returns the columns [from, to) written; from == to when nothing differed.
std::pair<int, int> WriteChanged(uint32_t* have, const uint32_t* want, int n) {
  constexpr int kBlock = 64;
  static const uint32_t kBlack[kBlock] = {};
  auto same = [&](int x, int length) {
    return std::memcmp(have + x, want ? want + x : kBlack, size_t(length) * 4) == 0;
  };
  int from = 0;
  while (from < n && same(from, std::min(kBlock, n - from))) from += kBlock;
  if (from >= n) return {0, 0};
  int to = n;
  while (to - kBlock > from && same(to - kBlock, kBlock)) to -= kBlock;
  if (want)
    std::memcpy(have + from, want + from, size_t(to - from) * 4);
  else
    std::memset(have + from, 0, size_t(to - from) * 4);
  return {from, to};
}

// The incremental present: the blits and the black of what they leave uncovered are written
// only where the surface differs, and the changed rows go out as rectangles. False when there
// are too many rectangles to be worth sending one by one.
bool WriteChangedRows(SDL_Surface* surface, const Blit* blits, int count, ShownSurface& shown) {
  const int w = surface->w, h = surface->h;
  shown.changedFrom.assign(size_t(h), w);
  shown.changedTo.assign(size_t(h), 0);
  auto note = [&shown](int y, int x, std::pair<int, int> written) {
    if (written.first == written.second) return;
    int& from = shown.changedFrom[size_t(y)];
    int& to = shown.changedTo[size_t(y)];
    from = std::min(from, x + written.first);
    to = std::max(to, x + written.second);
  };
  auto rowOf = [surface](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       size_t(y) * size_t(surface->pitch));
  };
  // The blits in painting order, where a later one overlaps an earlier one it is written last.
  for (int i = 0; i < count; ++i) {
    const Blit& b = blits[i];
    const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
    const int x1 = std::min(b.x + b.width, w), y1 = std::min(b.y + b.height, h);
    if (!b.pixels || x1 <= x0 || y1 <= y0) continue;
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = b.pixels + size_t(y - b.y) * size_t(b.width) + size_t(x0 - b.x);
      note(y, x0, WriteChanged(rowOf(y) + x0, src, x1 - x0));
    }
  }
  // What the blits leave uncovered is black.
  for (int y = 0; y < h; ++y)
    ForEachUncovered(w, y, blits, count, [&](int x, int length) {
      note(y, x, WriteChanged(rowOf(y) + x, nullptr, length));
    });
  // Runs of changed rows, each as one rectangle over the columns changed in any of its rows.
  constexpr size_t kMostRects = 64;
  shown.rects.clear();
  for (int y = 0; y < h;) {
    if (shown.changedFrom[size_t(y)] >= shown.changedTo[size_t(y)]) {
      ++y;
      continue;
    }
    int from = w, to = 0, top = y;
    for (; y < h && shown.changedFrom[size_t(y)] < shown.changedTo[size_t(y)]; ++y) {
      from = std::min(from, shown.changedFrom[size_t(y)]);
      to = std::max(to, shown.changedTo[size_t(y)]);
    }
    if (shown.rects.size() == kMostRects) return false;
    shown.rects.push_back(SDL_Rect{from, top, to - from, y - top});
  }
  return true;
}

// Copies the blits into the window surface, clipped to it, clears what they leave uncovered
// and shows the surface. With `shown` and the same surface as the last present, only what
// changed is written and sent; without it, or on a new surface, all of it.
void PresentBlits(SDL_Window* window, const Blit* blits, int count, ShownSurface* shown) {
  if (!window) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const Uint32 format = surface->format->format;
  const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  if (shown && direct && shown->surface == surface && shown->width == surface->w &&
      shown->height == surface->h) {
    const bool fewRects = WriteChangedRows(surface, blits, count, *shown);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!fewRects)
      SDL_UpdateWindowSurface(window);
    else if (!shown->rects.empty())
      SDL_UpdateWindowSurfaceRects(window, shown->rects.data(), int(shown->rects.size()));
    return;
  }
  for (int y = 0; y < surface->h; ++y) ClearUncovered(surface, y, blits, count);
  for (int i = 0; i < count; ++i) {
    const Blit& b = blits[i];
    const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
    const int x1 = std::min(b.x + b.width, surface->w), y1 = std::min(b.y + b.height, surface->h);
    if (!b.pixels || x1 <= x0 || y1 <= y0) continue;
    for (int y = y0; y < y1; ++y) {
      const uint32_t* src = b.pixels + size_t(y - b.y) * b.width + (x0 - b.x);
      auto* dst = static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch +
                  size_t(x0) * surface->format->BytesPerPixel;
      if (direct)
        std::memcpy(dst, src, size_t(x1 - x0) * 4);
      else
        SDL_ConvertPixels(x1 - x0, 1, SDL_PIXELFORMAT_RGB888, src, (x1 - x0) * 4, format, dst,
                          surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (SDL_UpdateWindowSurface(window) == 0 && shown && direct) {
    shown->surface = surface;
    shown->width = surface->w;
    shown->height = surface->h;
  } else if (shown) {
    shown->surface = nullptr;
  }
}

}  // namespace

bool MakeSdlPlatform(Platform& platform, const std::string& script, std::string& error) {
  std::vector<ScriptStep> steps;
  if (!ParseEventScript(script, steps)) {
    error = "malformed event script";
    return false;
  }
  // The window manager knows the program by this class name. SDL's X11 driver reads it from
  // the environment; the hint serves SDL versions that take it as a hint.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "Zorvel");
  setenv("SDL_VIDEO_X11_WMCLASS", "Zorvel", 1);
  // Our own handlers, which also work while a message box is up.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface is shown by the window system's plain image path. SDL would otherwise
  // route it through an OpenGL texture, which without a GPU runs in a software rasterizer and
  // costs about half of every frame. (SDL_FRAMEBUFFER_ACCELERATION in the environment still
  // decides when it is set.)
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  InstallStopSignals();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  auto session = std::make_shared<SdlSession>();
  session->script.assign(steps.begin(), steps.end());
  session->headless = IsHeadlessDriver(SDL_GetCurrentVideoDriver());

  // Every service but the pause first lets a background present end: SDL is driven from one
  // thread at a time, and the caller may change the pictures once a service is called.
  platform.screenSize = [session](int& width, int& height) {
    session->presenter.Finish();
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    }
  };
  platform.openWindow = [session](int clientWidth, int clientHeight) {
    session->presenter.Finish();
    if (session->window) return true;
    session->window = SDL_CreateWindow("Quarnel", 0, 0, clientWidth, clientHeight,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    return session->window != nullptr;
  };
  platform.pollEvent = [session](WindowEvent& event) {
    session->presenter.Finish();
    const bool got = PollEvent(*session, event);
    // A window shown again or resized needs its whole picture sent anew.
    if (got && (event.type == EventType::Paint || event.type == EventType::Size))
      session->presenter.ForgetShown();
    return got;
  };
  platform.present = [session](const Blit* blits, int count) {
    session->presenter.Finish();
    PresentBlits(session->window, blits, count, nullptr);
  };
  platform.presentInBackground = [session](const Blit* blits, int count,
                                            std::function<void()> afterwards) {
    session->presenter.Start(session->window, blits, count, std::move(afterwards));
  };
  platform.finishPresent = [session] { session->presenter.Finish(); };
  platform.sleep = [](int milliseconds) {
    // The system may end a sleep up to its timer slack late (50 microseconds by default) to
    // gather wake-ups; the main loop's pause comes every frame, so ask for it on time.
    static thread_local const bool punctual = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)punctual;
    SDL_Delay(Uint32(std::max(milliseconds, 0)));
  };
  platform.showMessage = [session](const char* text) {
    session->presenter.Finish();
    if (session->headless) {
      std::fprintf(stderr, "%s\n", text);
      return;
    }
    gInMessageBox = 1;
    if (gStopSignal) _exit(128 + gStopSignal);  // a signal that came just before
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, session->window);
    gInMessageBox = 0;
    if (shown != 0) std::fprintf(stderr, "%s\n", text);
  };
  return true;
}

bool SdlVideoIsHeadless() { return IsHeadlessDriver(SDL_GetCurrentVideoDriver()); }
