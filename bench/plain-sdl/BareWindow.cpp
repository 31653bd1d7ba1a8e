// The floor for the window game's start-up time and memory: a window with an SDL renderer and
// nothing else. It opens a 1080x1920 window with the same renderer flags the game asks for,
// clears and presents frames for --seconds of wall time (0: one frame), paced to 60 a second, and
// exits. tools/run-bench times it from process start to exit and reads its peak memory, next to
// civic-idle --quit-after doing the same with the whole game. Like PlainSdlFrame it includes SDL
// directly, to link none of the engine it is compared with.
//
// Usage: BareWindow [--seconds S] [--driver opengl]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int Width = 1080;
constexpr int Height = 1920;

int DriverIndex(const std::string& name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name)
            return i;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 0;
    std::string driver = "opengl";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (arg == "--driver" && i + 1 < argc)
            driver = argv[++i];
    }
    // The libraries the game starts too, so that the floor includes their start.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "error: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(0);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                                          SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, DriverIndex(driver), SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "error: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (int frame = 0;; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        if (elapsed >= seconds)
            break;
        const double next = (frame + 1) / 60.0;
        if (next > elapsed)
            SDL_Delay(static_cast<Uint32>((next - elapsed) * 1000));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
