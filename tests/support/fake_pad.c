/* fake_pad.c: preloaded into a game, a gamepad where there is none: SDL finds one pad, named
 * $DRENNIK_PAD_NAME ("drennik test pad" when unset), of $DRENNIK_PAD_AXES axes (6 when unset), which
 * cannot be opened when $DRENNIK_PAD_UNOPENED is set, and its
 * events are the lines appended to the file $DRENNIK_PAD_EVENTS: "a AXIS VALUE" an axis moved,
 * "b BUTTON" a button pressed and let go, "p" a pass of the game's loop (the lines after it wait until
 * SDL_PollEvent has once had nothing to give). They come out of SDL_PollEvent before SDL's own. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int events_file = -2;
static char text[4096];
static size_t text_size;
/* A button's release, due after its press. */
static SDL_Event release;
static int release_due;
/* A pass line was read: the next lines wait for the queue to be found empty. */
static int holding;

static void read_lines(void) {
  if (events_file == -2) {
    const char* path = getenv("DRENNIK_PAD_EVENTS");
    events_file = path && *path ? open(path, O_RDONLY) : -1;
  }
  if (events_file < 0 || text_size >= sizeof text) return;
  const ssize_t got = read(events_file, text + text_size, sizeof text - text_size);
  if (got > 0) text_size += (size_t)got;
}

/* The first whole line as an event, taken off the text; 0 when there is none (or it means nothing). */
static int line_event(SDL_Event* event) {
  char* end = memchr(text, '\n', text_size);
  if (!end) return 0;
  *end = '\0';
  int first = 0, second = 0;
  int made = 0;
  memset(event, 0, sizeof *event);
  if (sscanf(text, "a %d %d", &first, &second) == 2) {
    event->type = SDL_JOYAXISMOTION;
    event->jaxis.axis = (Uint8)first;
    event->jaxis.value = (Sint16)second;
    made = 1;
  } else if (sscanf(text, "b %d", &first) == 1) {
    event->type = SDL_JOYBUTTONDOWN;
    event->jbutton.button = (Uint8)first;
    event->jbutton.state = SDL_PRESSED;
    release = *event;
    release.type = SDL_JOYBUTTONUP;
    release.jbutton.state = SDL_RELEASED;
    release_due = 1;
    made = 1;
  } else if (strcmp(text, "p") == 0) {
    holding = 1;
  }
  const size_t used = (size_t)(end + 1 - text);
  memmove(text, end + 1, text_size - used);
  text_size -= used;
  return made;
}

/* The pad's next event into event; with event null only whether one waits. */
static int pad_event(SDL_Event* event) {
  read_lines();
  if (!event) return release_due || (!holding && memchr(text, '\n', text_size) != NULL);
  if (release_due) {
    *event = release;
    release_due = 0;
    return 1;
  }
  while (!holding && memchr(text, '\n', text_size))
    if (line_event(event)) return 1;
  return 0;
}

int SDL_PollEvent(SDL_Event* event) {
  static int (*real)(SDL_Event*);
  if (!real) real = (int (*)(SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
  if (pad_event(event)) return 1;
  const int got = real ? real(event) : 0;
  if (!got) holding = 0;
  return got;
}

int SDL_NumJoysticks(void) { return 1; }

const char* SDL_JoystickName(int index) {
  const char* name = getenv("DRENNIK_PAD_NAME");
  if (index != 0) return NULL;
  return name ? name : "drennik test pad";
}

SDL_Joystick* SDL_JoystickOpen(int index) {
  static char pad;
  const char* unopened = getenv("DRENNIK_PAD_UNOPENED");
  return index == 0 && !(unopened && *unopened) ? (SDL_Joystick*)&pad : NULL;
}

int SDL_JoystickNumAxes(SDL_Joystick* pad) {
  const char* axes = getenv("DRENNIK_PAD_AXES");
  (void)pad;
  return axes && *axes ? atoi(axes) : 6;
}
