/* e2e_sdl.c: what the end-to-end scripts ask the SDL that is loaded: its version, and a picture's pixels
 * read through SDL's own loader, whatever depth the file was written in.
 *   e2e_sdl version        prints the loaded library's version, as 1.2.15
 *   e2e_sdl ppm FILE OUT   writes the picture FILE to OUT as a binary PPM (P6, top row first) */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

static int ppm(const char* file, const char* out_name) {
  SDL_Surface* picture = SDL_LoadBMP(file);
  if (!picture) {
    fprintf(stderr, "cannot load %s: %s\n", file, SDL_GetError());
    return 1;
  }
  FILE* out = fopen(out_name, "wb");
  if (!out) {
    fprintf(stderr, "cannot write %s\n", out_name);
    SDL_FreeSurface(picture);
    return 1;
  }
  fprintf(out, "P6\n%d %d\n255\n", picture->w, picture->h);
  SDL_LockSurface(picture);
  const int bytes = picture->format->BytesPerPixel;
  for (int y = 0; y < picture->h; ++y) {
    const Uint8* row = (const Uint8*)picture->pixels + y * picture->pitch;
    for (int x = 0; x < picture->w; ++x) {
      Uint32 value = 0;
      const Uint8* p = row + x * bytes;
      /* The pixel's bytes as the machine stores a number of that size. */
      switch (bytes) {
        case 1: value = *p; break;
        case 2: value = *(const Uint16*)p; break;
        case 3: value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? (Uint32)(p[0] | p[1] << 8 | p[2] << 16)
                                                        : (Uint32)(p[2] | p[1] << 8 | p[0] << 16); break;
        default: value = *(const Uint32*)p; break;
      }
      Uint8 rgb[3];
      SDL_GetRGB(value, picture->format, &rgb[0], &rgb[1], &rgb[2]);
      fwrite(rgb, 1, 3, out);
    }
  }
  SDL_UnlockSurface(picture);
  SDL_FreeSurface(picture);
  return fclose(out) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "version") == 0) {
    const SDL_version* linked = SDL_Linked_Version();
    printf("%d.%d.%d\n", linked->major, linked->minor, linked->patch);
    return 0;
  }
  if (argc == 4 && strcmp(argv[1], "ppm") == 0) return ppm(argv[2], argv[3]);
  fprintf(stderr, "usage: %s version | ppm FILE OUT\n", argv[0]);
  return 2;
}
