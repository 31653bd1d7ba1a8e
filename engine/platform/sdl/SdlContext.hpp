#pragma once

#include <memory>
#include <string>

namespace civic::engine {

/// Holds SDL's video and event subsystems and SDL_ttf open for as long as it lives. Several
/// contexts may coexist (tests open one platform after another); SDL counts the users.
class SdlContext {
public:
    /// Null with a reason in `error` when there is no display to open (no X server, no Wayland).
    static std::unique_ptr<SdlContext> Open(std::string* error);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    /// In sanitizer builds, marks every loaded library as never unloaded. Mesa's drivers keep
    /// allocations that only their own globals point to; once SDL unloads them (closing the window
    /// or the display) LeakSanitizer reports that memory as leaked by an unknown module, which no
    /// suppression can name. Does nothing in other builds.
    static void PinLibrariesForLeakChecks();

private:
    SdlContext() = default;
    bool _ttf = false;
};

} // namespace civic::engine
