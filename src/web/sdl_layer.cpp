// sdl_layer.cpp: the browser's window and key events as SDL 1.2's, the cursor's state, the frame's swap.
#define WEB_SDL_LAYER_ITSELF
#include "web/sdl_layer.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "web/gl_layer.h"

namespace {

// The browser's key code of Pause, which its SDL has no entry for.
constexpr int dom_pause = 19;

bool cursor_shown = true;
bool audio_open = false;
// An active event made here, waiting to be handed out before the browser's next event.
bool pending_pause = false;
bool watching_pointer = false;

void active(SDL_Event* event, Uint8 gain, Uint8 which) {
  SDL_Event made{};
  made.type = SDL_ACTIVEEVENT;
  made.active.gain = gain;
  made.active.state = which;
  *event = made;
}

// The browser let the pointer go (its own Escape, or another window): as the desktop game loses the
// window's focus, only without losing the keys, so that a click brings it back.
EM_BOOL pointer_changed(int, const EmscriptenPointerlockChangeEvent* change, void*) {
  if (!change->isActive && !cursor_shown) pending_pause = true;
  return EM_FALSE;
}

void watch_pointer() {
  if (watching_pointer) return;
  watching_pointer = true;
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                            pointer_changed);
}

// The window's size in CSS pixels, as the page lays the canvas over all of it.
void window_size(int* w, int* h) {
  *w = EM_ASM_INT({ return window.innerWidth; });
  *h = EM_ASM_INT({ return window.innerHeight; });
}

int last_w = 0;
int last_h = 0;

bool resized(SDL_Event* event) {
  int w = 0, h = 0;
  window_size(&w, &h);
  if (last_w == 0) {
    last_w = w, last_h = h;
    return false;
  }
  if ((w == last_w && h == last_h) || w <= 0 || h <= 0) return false;
  last_w = w, last_h = h;
  SDL_Event made{};
  made.type = SDL_VIDEORESIZE;
  made.resize.w = w;
  made.resize.h = h;
  *event = made;
  return true;
}

}  // namespace

extern "C" {

int web_SDL_PollEvent(SDL_Event* event) {
  watch_pointer();
  // Asked only whether an event waits (SDL 1.2's null): nothing is taken.
  if (event == nullptr) return pending_pause || SDL_PollEvent(nullptr) ? 1 : 0;
  if (pending_pause) {
    pending_pause = false;
    active(event, 0, SDL_APPACTIVE);
    return 1;
  }
  if (resized(event)) return 1;
  while (SDL_PollEvent(event)) {
    if (event->type == SDL_WINDOWEVENT) {
      switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          active(event, 0, SDL_APPINPUTFOCUS);
          return 1;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          active(event, 1, SDL_APPINPUTFOCUS);
          return 1;
        case SDL_WINDOWEVENT_HIDDEN:
          active(event, 0, SDL_APPACTIVE);
          return 1;
        case SDL_WINDOWEVENT_SHOWN:
          active(event, 1, SDL_APPACTIVE);
          return 1;
        default:
          continue;
      }
    }
    // The browser's SDL passes the Pause key's DOM code on as it is (19, SDL 1.2's number), not as
    // its own SDLK_PAUSE, which the game asks for.
    if ((event->type == SDL_KEYDOWN || event->type == SDL_KEYUP) && event->key.keysym.sym == dom_pause)
      event->key.keysym.sym = SDLK_PAUSE;
    // Escape lets the mouse go and pauses; the game never sees it end the run in a page.
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_ESCAPE) {
      active(event, 0, SDL_APPACTIVE);
      return 1;
    }
    if (event->type == SDL_KEYUP && event->key.keysym.sym == SDLK_ESCAPE) continue;
    return 1;
  }
  return 0;
}

int web_SDL_ShowCursor(int toggle) {
  if (toggle == SDL_QUERY) return cursor_shown ? SDL_ENABLE : SDL_DISABLE;
  const int was = cursor_shown ? SDL_ENABLE : SDL_DISABLE;
  const bool show = toggle != SDL_DISABLE;
  if (show != cursor_shown) {
    cursor_shown = show;
    // The pointer is locked by the page on the click itself (the browser allows it only then); the
    // game only ever grabs on a click, or on 'm', after which the next click locks it.
    if (show) emscripten_exit_pointerlock();
  }
  return was;
}

SDL_GrabMode web_SDL_WM_GrabInput(SDL_GrabMode mode) {
  if (mode == SDL_GRAB_QUERY) return cursor_shown ? SDL_GRAB_OFF : SDL_GRAB_ON;
  return mode;
}

void web_SDL_GL_SwapBuffers(void) {
  web::flush();
  SDL_GL_SwapBuffers();
}

int web_SDL_GL_SetAttribute(int attribute, int value) {
  if (attribute == web_SDL_GL_SWAP_CONTROL) return 0;
  return SDL_GL_SetAttribute(static_cast<SDL_GLattr>(attribute), value);
}

// The page's frame ends when the pass returns; waiting here would only hold the page up.
void web_SDL_Delay(Uint32) {}

int web_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  const int result = Mix_OpenAudio(frequency, format, channels, chunksize);
  audio_open = result == 0;
  return result;
}

int web_Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  if (!audio_open) return 0;
  // The browser mixes at its own rate; the game only asks whether a device is open.
  if (frequency) *frequency = MIX_DEFAULT_FREQUENCY;
  if (format) *format = MIX_DEFAULT_FORMAT;
  if (channels) *channels = 2;
  return 1;
}

}  // extern "C"
