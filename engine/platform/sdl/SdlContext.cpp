#include "engine/platform/sdl/SdlContext.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>

#include <vector>
#define CIVIC_PIN_LIBRARIES 1
#endif

namespace civic::engine {
namespace {

constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

void SetError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

} // namespace

void SdlContext::PinLibrariesForLeakChecks()
{
#ifdef CIVIC_PIN_LIBRARIES
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // dlopen must not run inside dl_iterate_phdr, which holds the loader's lock.
    for (const auto& name : names)
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
#endif
}

std::unique_ptr<SdlContext> SdlContext::Open(std::string* error)
{
    // The input code maps touches and the mouse itself; SDL must not turn mouse clicks into extra
    // touches (the synthetic mouse events that SDL makes from touches are filtered out instead).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_APP_NAME, "Civic Idle");
    if (SDL_InitSubSystem(Subsystems) != 0) {
        SetError(error, std::string("no display available (") + SDL_GetError() + ")");
        return nullptr;
    }
    std::unique_ptr<SdlContext> context(new SdlContext());
    // Without a display SDL falls back to drawing off-screen, which would run the game unseen.
    // Those drivers are only for whoever asks for them by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const std::string requested = SDL_GetHint(SDL_HINT_VIDEODRIVER) ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : "";
    if ((driver == "offscreen" || driver == "dummy") && requested.find(driver) == std::string::npos) {
        SetError(error, "no display available (SDL found only its '" + driver +
                            "' video driver; is DISPLAY or WAYLAND_DISPLAY set?)");
        return nullptr;
    }
    if (TTF_Init() != 0) {
        SetError(error, std::string("cannot start the font renderer (") + TTF_GetError() + ")");
        return nullptr;
    }
    context->_ttf = true;
    return context;
}

SdlContext::~SdlContext()
{
    PinLibrariesForLeakChecks();
    if (_ttf)
        TTF_Quit();
    SDL_QuitSubSystem(Subsystems);
    // The last user also releases SDL's own bookkeeping (hints, the event queue).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace civic::engine
