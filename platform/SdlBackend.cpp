#include "SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <vector>

#include "Canvas.h"
#include "Clock.h"
#include "Devices.h"
#include "Dos.h"
#include "Exit.h"
#include "IdleWait.h"
#include "PointerQueue.h"
#include "SdlKeys.h"
#include "SdlXErrors.h"
#include "WindowPicture.h"
// Last: under X it brings in Xlib's macros.
#include <SDL_syswm.h>

namespace {

// The window's class, instance and application id.
constexpr const char* WindowClass = "tarvo";

class SdlBackend : public Backend {
 public:
  bool Start(std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Interrupt and termination signals end the process as for any program
    // (SDL would otherwise turn them into window-close events).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is a plain image in the window system's memory, not
    // a texture of an accelerated renderer: the first picture comes sooner and
    // no GL stack is loaded.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    GuardXErrors();
    // The window's class and instance (X11) and application id (Wayland) are
    // "tarvo", the name of the desktop entry, so that docks and task bars
    // group the window under it; a value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", WindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", WindowClass, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }
  ~SdlBackend() override {
    GraphicsClosed();
    SDL_Quit();
  }

  void GraphicsOpened() override {
    if (window_) return;
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    // The largest whole scale whose window, with a frame around it, fits.
    const int fits =
        std::max(1, std::min((usable.w - 16) / ScreenWidth, (usable.h - 64) / ScreenHeight));
    int scale = std::atoi(GetEnv("TARVO_SCALE").c_str());
    if (scale <= 0) {
      scale = fits;
    } else if (scale > fits) {
      // A larger window would stand partly off the screen, its menu bar out
      // of reach.
      std::cerr << "TARVO100.EXE: TARVO_SCALE=" << scale << " does not fit the screen (" << usable.w
                << "x" << usable.h << "), using " << fits << '\n';
      scale = fits;
    }
    scale_ = scale;
    // The window system's own notes of the window's size are watched (see
    // NoteHostEvent), so the events that carry them are wanted.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    OpenWindow();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || (surface->format->BytesPerPixel != 4 && surface->format->BytesPerPixel != 2)) {
      // No window surface, or one in a pixel format the picture is not drawn
      // in: a fresh window shows the picture through a renderer instead.
      if (surface) {
        SDL_DestroyWindow(window_);
        OpenWindow();
      }
      OpenRenderer();
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_DisplayMode mode;
    refreshMs_ = 1000.0 / 60;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
      refreshMs_ = 1000.0 / mode.refresh_rate;
    }
    presented_ = ~uint64_t{0};
    wholeNeeded_ = true;
    shown_ = false;
  }

  void GraphicsClosed() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    frame_.clear();
    frame_.shrink_to_fit();
  }

  bool PointerPresent() override { return true; }

  // A keyboard poll that begins a pass after two quiet ones sleeps at once; a
  // mouse query looks for host events no more than once a millisecond (a
  // loop asks the mouse several times a pass, and each look at the X
  // connection costs a system call or more) and sleeps only after a streak
  // (IdleWait.h).
  void Query(QueryKind kind) override {
    const Uint32 now = SDL_GetTicks();
    pointer_.Queried();
    IdleSleep sleep = IdleSleep::NotNow;
    bool took = false;
    if (kind == QueryKind::Keyboard) {
      sleep = idle_.Decide(kind, HostNow(now));
    } else {
      took = now != lastLook_ ? TakeEvents(true) : pointer_.Apply(now, true);
      if (!took) sleep = idle_.Decide(kind, HostNow(now));
    }
    // Without a window no host event can come to end a sleep.
    if (sleep != IdleSleep::NotNow && window_) {
      took = Sleep(sleep);
    } else if (kind == QueryKind::Keyboard) {
      took = TakeEvents(true);
    }
    if (took) idle_.TookEvents(kind);
    Present(false);
    if (closeRequested_) {
      closeRequested_ = false;
      WindowClosed();
    }
  }

  void StayAwake() override { idle_.StayAwake(); }

  double TimeOfDay() override { return TickTimeOfDay(LocalMillisecondsSinceMidnight()); }

  // Sleeps until the next tick begins or a host event comes. While a mouse
  // event waits for a poll, the wait goes in steps of a millisecond, as it is
  // due soon.
  void WaitTick() override {
    const double start = TimeOfDay();
    Pump();
    Present(true);
    while (TimeOfDay() == start) {
      const auto wait = static_cast<int>(MillisecondsToNextTick(LocalMillisecondsSinceMidnight()));
      SDL_Event event;
      if (!pointer_.Empty()) {
        SDL_Delay(1);
        Pump();
      } else if (SDL_WaitEventTimeout(&event, wait)) {
        Take(event);
        Pump();
      }
      Present(false);
    }
  }

  void WaitRetrace() override {
    const double now = SDL_GetTicks();
    const double next = (std::floor(now / refreshMs_) + 1) * refreshMs_;
    Pump();
    Present(true);
    const double left = next - SDL_GetTicks();
    if (left > 0) SDL_Delay(static_cast<Uint32>(WholeMilliseconds(left)));
  }

  void PointerWarped(int x, int y) override {
    if (!window_) return;
    int wx, wy;
    if (renderer_) {
      SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f,
                                static_cast<float>(y) + 0.5f, &wx, &wy);
    } else {
      CanvasToArea(fit_, x, y, wx, wy);
    }
    SDL_WarpMouseInWindow(window_, wx, wy);
    // Drop the motion event the warp causes, so the driver keeps its position.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
  }

  void Ending(int) override { Present(true); }

  void SetWindowIcon(const IconPixels& pixels) override {
    icon_ = pixels;
    ShowIcon();
  }

  bool FullScreen() override { return fullScreen_; }
  void SetFullScreen(bool on) override {
    fullScreen_ = on;
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    presented_ = ~uint64_t{0};
  }

  // The terminal is beside the window, never covered by it.
  bool TextStaysVisible() override { return true; }

  std::string ClipboardText() override {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
  }

  void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

 private:
  // Creates the hidden window at the chosen scale; it is shown with its first
  // picture. Ends the run when there can be no window.
  void OpenWindow() {
    window_ = SDL_CreateWindow("The Tarvo Graphical Shell", SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, ScreenWidth * scale_, ScreenHeight * scale_,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                                   (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
      // Without a window the shell cannot be used: say why and end the run.
      std::cerr << "TARVO100.EXE: cannot open the window: " << SDL_GetError() << '\n';
      ExitProcess(1);
    }
    ShowIcon();
    areaWidth_ = areaHeight_ = INT_MAX;
    hostWindow_ = 0;
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
      hostWindow_ = info.info.x11.window;
      areaWidth_ = ScreenWidth * scale_;
      areaHeight_ = ScreenHeight * scale_;
    }
#endif
  }

  // Gives the window the icon, each of its pixels IconScale times as large
  // in both directions, so that a dock shows it sharp.
  void ShowIcon() {
    if (!window_ || !icon_) return;
    constexpr int IconScale = 4, Side = 32 * IconScale;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    for (int y = 0; y < Side; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                            static_cast<ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < Side; ++x) {
        const int colour = (*icon_)[(y / IconScale) * 32 + x / IconScale];
        if (colour < 0 || colour > 15) {
          row[x] = SDL_MapRGBA(surface->format, 0, 0, 0, 0);
          continue;
        }
        const DacColor& c = StandardPalette[colour];
        row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(c.red * 255 / 63),
                             static_cast<Uint8>(c.green * 255 / 63),
                             static_cast<Uint8>(c.blue * 255 / 63), 255);
      }
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  // The fallback: a renderer scales the picture (whole numbers only) from a
  // streaming texture.
  void OpenRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(renderer_, ScreenWidth, ScreenHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
    frame_.assign(ScreenPixels, 0);
  }

  // The size the window really has, as the window system reports it. Without
  // a window manager a full-screen request changes only SDL's idea of the
  // size, not the window, so the picture is fitted to this one.
  void NoteHostEvent([[maybe_unused]] const SDL_SysWMmsg& message) {
#ifdef SDL_VIDEO_DRIVER_X11
    if (message.subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message.msg.x11.event;
    if (event.type != ConfigureNotify || event.xconfigure.window != hostWindow_) return;
    if (event.xconfigure.width == areaWidth_ && event.xconfigure.height == areaHeight_) return;
    areaWidth_ = event.xconfigure.width;
    areaHeight_ = event.xconfigure.height;
    presented_ = ~uint64_t{0};
    wholeNeeded_ = true;
#endif
  }

  // The canvas pixel under a position in the window.
  void WindowToCanvas(int wx, int wy, int& x, int& y) const {
    if (renderer_) {
      float lx, ly;
      SDL_RenderWindowToLogical(renderer_, wx, wy, &lx, &ly);
      x = std::clamp(static_cast<int>(lx), 0, ScreenWidth - 1);
      y = std::clamp(static_cast<int>(ly), 0, ScreenHeight - 1);
    } else {
      AreaToCanvas(fit_, wx, wy, x, y);
    }
  }

  // The canvas pixel under the position of a mouse event. The renderer has
  // mapped event positions to the canvas already.
  void ToCanvas(int wx, int wy, int& x, int& y) const {
    if (renderer_) {
      x = std::clamp(wx, 0, ScreenWidth - 1);
      y = std::clamp(wy, 0, ScreenHeight - 1);
    } else {
      AreaToCanvas(fit_, wx, wy, x, y);
    }
  }

  // Takes host events while waiting (a pause, a refresh): no loop polls the
  // mouse then, so the buttons keep their state.
  void Pump() {
    TakeEvents(false);
  }

  IdleWait::Host HostNow(Uint32 now) const {
    return {KeysWaiting(), DropsWaiting(), pointer_.Busy(now), TheCanvas().generation};
  }

  // Shows the picture as it is and sleeps until the next host event, or at
  // most until the next display refresh; true when an event came.
  bool Sleep(IdleSleep sleep) {
    Present(true);
    SDL_Event event;
    const int got =
        sleep == IdleSleep::UntilRefresh
            ? SDL_WaitEventTimeout(&event, static_cast<int>(WholeMilliseconds(refreshMs_)))
            : SDL_WaitEvent(&event);
    if (!got) return false;
    Take(event);
    // The events that came with it, without another look at the connection.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Take(event);
    pointer_.Apply(SDL_GetTicks(), true);
    return true;
  }

  // Takes the host events and applies the waiting mouse changes that are
  // due, button changes only at a poll (poll true); true when anything
  // happened.
  bool TakeEvents(bool poll) {
    lastLook_ = SDL_GetTicks();
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      any = true;
      Take(event);
    }
    return pointer_.Apply(SDL_GetTicks(), poll) || any;
  }

  // One host event: a mouse move or button change joins the ones waiting,
  // any other takes effect at once.
  void Take(const SDL_Event& event) {
    int x, y;
    switch (event.type) {
      case SDL_MOUSEMOTION:
        ToCanvas(event.motion.x, event.motion.y, x, y);
        pointer_.Push({PointerEvent::Kind::Move, 0, x, y});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
          break;
        ToCanvas(event.button.x, event.button.y, x, y);
        pointer_.Push({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press
                                                         : PointerEvent::Kind::Release,
                       event.button.button == SDL_BUTTON_LEFT ? 1 : 2, x, y});
        break;
      default:
        Handle(event);
        break;
    }
  }

  // Takes one host event other than the mouse's moves and buttons.
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_MOUSEWHEEL:
        DriverWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                    : event.wheel.y);
        break;
      case SDL_TEXTINPUT:
        keyboard_.Typed(event.text.text);
        break;
      case SDL_KEYDOWN:
        if (keyboard_.KeyDown(event.key.keysym)) SetFullScreen(!fullScreen_);
        break;
      case SDL_WINDOWEVENT:
        presented_ = ~uint64_t{0};
        wholeNeeded_ = true;
        break;
      case SDL_SYSWMEVENT:
        NoteHostEvent(*event.syswm.msg);
        break;
      case SDL_DROPFILE:
        Dropped(event.drop.file);
        SDL_free(event.drop.file);
        break;
      case SDL_DROPTEXT:
        SDL_free(event.drop.file);
        break;
      default:
        break;
    }
  }

  // A file let go over the window: the drop event carries no position, so the
  // pointer's place on the screen, relative to the window, tells where.
  void Dropped(const char* file) {
    if (!file || !window_) return;
    int gx, gy, wx, wy;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window_, &wx, &wy);
    int x, y;
    WindowToCanvas(gx - wx, gy - wy, x, y);
    DriverMotion(x, y);
    const MouseDriver& mouse = TheMouseDriver();
    PushDrop({file, mouse.x, mouse.y});
  }

  void Present(bool force) {
    if (!window_) return;
    const Canvas& canvas = TheCanvas();
    const MouseDriver& mouse = TheMouseDriver();
    const bool pointerShown = mouse.visibility == 0;
    const bool changed = canvas.generation != presented_ || pointerShown != pointerShown_ ||
                         (pointerShown && (mouse.x != pointerX_ || mouse.y != pointerY_));
    if (!changed) return;
    const Uint32 now = SDL_GetTicks();
    if (!force && now - lastPresent_ < refreshMs_) return;
    if (!shown_) {
      // The window appears with its first picture, not with an empty frame.
      SDL_ShowWindow(window_);
      shown_ = true;
    }
    if (renderer_) {
      PresentTexture(pointerShown);
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
      if (surface->format->BytesPerPixel == 4) {
        PresentSurface<uint32_t>(*surface, pointerShown);
      } else {
        PresentSurface<uint16_t>(*surface, pointerShown);
      }
    }
    presented_ = canvas.generation;
    pointerShown_ = pointerShown;
    pointerX_ = mouse.x;
    pointerY_ = mouse.y;
    lastPresent_ = now;
  }

  // Expands the canvas into the window surface. When only the pointer moved,
  // just the places it left and reached are drawn and sent.
  template <typename P>
  void PresentSurface(SDL_Surface& surface, bool pointerShown) {
    const Canvas& canvas = TheCanvas();
    const MouseDriver& mouse = TheMouseDriver();
    const PictureFit fit =
        FitPicture(std::min(surface.w, areaWidth_), std::min(surface.h, areaHeight_));
    const HostImage<P> image{surface.pixels, surface.pitch, surface.w, surface.h};
    P colours[16];
    for (int i = 0; i < 16; ++i) {
      const DacColor& c = canvas.palette[i];
      colours[i] = static_cast<P>(SDL_MapRGB(surface.format, static_cast<Uint8>(c.red * 255 / 63),
                                             static_cast<Uint8>(c.green * 255 / 63),
                                             static_cast<Uint8>(c.blue * 255 / 63)));
    }
    const auto black = static_cast<P>(SDL_MapRGB(surface.format, 0, 0, 0));
    const auto white = static_cast<P>(SDL_MapRGB(surface.format, 255, 255, 255));
    const bool whole = wholeNeeded_ || fit != fit_ || canvas.generation != presented_;
    if (wholeNeeded_ || fit != fit_) SDL_FillRect(&surface, nullptr, black);
    fit_ = fit;
    wholeNeeded_ = false;
    if (whole) {
      ExpandCanvas(canvas, colours, fit, {0, 0, ScreenWidth, ScreenHeight}, image);
      if (pointerShown) DrawPointer(mouse.x, mouse.y, black, white, fit, image);
      SDL_UpdateWindowSurface(window_);
      return;
    }
    SDL_Rect rects[2];
    int count = 0;
    auto add = [&](const PixelRect& r) {
      const PixelRect area = AreaOf(r, fit, surface.w, surface.h);
      if (area.width > 0 && area.height > 0)
        rects[count++] = {area.x, area.y, area.width, area.height};
    };
    if (pointerShown_) {
      const PixelRect left = PointerRect(pointerX_, pointerY_);
      ExpandCanvas(canvas, colours, fit, left, image);
      add(left);
    }
    if (pointerShown) {
      DrawPointer(mouse.x, mouse.y, black, white, fit, image);
      add(PointerRect(mouse.x, mouse.y));
    }
    if (count > 0) SDL_UpdateWindowSurfaceRects(window_, rects, count);
  }

  void PresentTexture(bool pointerShown) {
    const Canvas& canvas = TheCanvas();
    const MouseDriver& mouse = TheMouseDriver();
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) {
      const DacColor& c = canvas.palette[i];
      colours[i] =
          0xFF000000u | (c.red * 255 / 63) << 16 | (c.green * 255 / 63) << 8 | (c.blue * 255 / 63);
    }
    const HostImage<uint32_t> image{frame_.data(), ScreenWidth * 4, ScreenWidth, ScreenHeight};
    ExpandCanvas(canvas, colours, PictureFit{}, {0, 0, ScreenWidth, ScreenHeight}, image);
    if (pointerShown) {
      DrawPointer(mouse.x, mouse.y, 0xFF000000u, 0xFFFFFFFFu, PictureFit{}, image);
    }
    SDL_UpdateTexture(texture_, nullptr, frame_.data(), ScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  bool closeRequested_ = false;
  SdlKeyboard keyboard_;
  SDL_Window* window_ = nullptr;
  std::optional<IconPixels> icon_;  // the window's icon, once given
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> frame_;  // the renderer's texture pixels
  int scale_ = 1;
  // The window system's window and the size it reports (INT_MAX where it
  // reports none: the window surface's size holds then).
  unsigned long hostWindow_ = 0;
  int areaWidth_ = INT_MAX, areaHeight_ = INT_MAX;
  PictureFit fit_;           // where the picture stood at the last present
  bool wholeNeeded_ = true;  // the whole window surface is to be drawn and sent
  double refreshMs_ = 1000.0 / 60;
  uint64_t presented_ = 0;
  bool pointerShown_ = false;
  int pointerX_ = -1, pointerY_ = -1;
  Uint32 lastPresent_ = 0;
  Uint32 lastLook_ = 0;  // when the host events were last taken
  bool fullScreen_ = false;
  PointerQueue pointer_;
  IdleWait idle_;
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(std::string& error) {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Start(error)) return nullptr;
  return backend;
}
