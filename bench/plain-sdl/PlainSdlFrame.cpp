// The baseline for the window game's frame cost: one recorded frame of the game (the draw calls
// WindowFrameBench writes) replayed every frame with SDL alone, no engine. This program includes
// SDL directly on purpose: it must not link the engine whose overhead it measures, so it cannot
// go through engine/platform/sdl. Sprites are rasterised once from the same SVG files with
// IMG_LoadSizedSVG_RW, at the size they are drawn (longer side rounded up to whole pixels), and
// every text is rendered once with SDL_ttf in the same DejaVu fonts; the timed loop only clears,
// copies textures and presents.
//
// Usage: PlainSdlFrame [--draws FILE] [--art DIR] [--driver opengl] [--warmup N] [--frames N]
// Run under an X server: xvfb-run -a -s "-screen 0 1200x2000x24" build/release/PlainSdlFrame
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Recorded rectangles are drawn unscaled as window pixels, and OnScreen culls against these same
// bounds.
constexpr int Width = 1080;
constexpr int Height = 1920;

struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
    Uint8 R() const { return Byte(r); }
    Uint8 G() const { return Byte(g); }
    Uint8 B() const { return Byte(b); }
    Uint8 A() const { return Byte(a); }
    // Clamping comes first because a value above 1 would wrap in the cast: 1.2 * 255 is 306, which
    // a Uint8 holds as 50. Rounding takes 0.5 to 128.
    static Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
};

/// One recorded call, with its texture prepared before the timed loop.
struct Call {
    char Kind = 'I'; ///< C clear, R rectangle, I image, T text, K clip (none when Clipped is false)
    bool Clipped = false;
    // For text this starts as the layout box and becomes the texture's own rectangle in
    // Textures::Text; for a clip it is the clip area.
    SDL_FRect Dst{};
    Tint Color;
    // Degrees, counter-clockwise when positive; Draw negates them for SDL, which turns clockwise.
    float Rotation = 0;
    int Fill = 0; ///< 0 none, 1 horizontal, 2 vertical, 3 radial
    float Amount = 1;
    // The edge a fill grows from: 1 is the right edge of a horizontal fill or the top of a
    // vertical one, other values the left or the bottom.
    int Origin = 0;
    bool FlipX = false;
    bool FlipY = false;
    std::string Name; ///< sprite name or text
    float Size = 32;
    // 0 left, 1 centre, 2 right; VAlign likewise from top to bottom.
    int HAlign = 1;
    int VAlign = 1;
    bool Bold = false;
    bool Wrap = false;
    // Borrowed from Textures, and shared by calls with the same key. When null, an image is drawn
    // as a plain rectangle and a text is skipped.
    SDL_Texture* Texture = nullptr;
    int TexW = 0;
    int TexH = 0;
};

// A backslash and the character after it are consumed as a pair, so an escaped backslash followed
// by n stays a backslash and an n instead of becoming a newline. A lone backslash at the end is
// kept.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1];
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Calls keep their order in the file, which decides both what covers what and which clip applies.
// An unreadable file gives an empty list, which main reports. engineMedian is written only when
// its header line is found, so the caller must initialise it.
std::vector<Call> Load(const std::string& file, double* engineMedian)
{
    std::vector<Call> calls;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Tested before the general '#' rule, which would drop this line as a comment.
        if (line.rfind("# frame-median-ms ", 0) == 0) {
            *engineMedian = std::atof(line.c_str() + 18);
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        Call c;
        s >> c.Kind;
        if (c.Kind == 'C') {
            s >> c.Color.r >> c.Color.g >> c.Color.b >> c.Color.a;
        } else if (c.Kind == 'R') {
            s >> c.Dst.x >> c.Dst.y >> c.Dst.w >> c.Dst.h >> c.Color.r >> c.Color.g >> c.Color.b >> c.Color.a;
        } else if (c.Kind == 'I') {
            // The flags are read as numbers in the order of the line; clockwise is read only to
            // reach the name, as a radial fill is drawn whole.
            int flipX = 0, flipY = 0, clockwise = 0;
            s >> c.Dst.x >> c.Dst.y >> c.Dst.w >> c.Dst.h >> c.Color.r >> c.Color.g >> c.Color.b >> c.Color.a
                >> c.Rotation >> flipX >> flipY >> c.Fill >> c.Amount >> c.Origin >> clockwise >> c.Name;
            c.FlipX = flipX != 0;
            c.FlipY = flipY != 0;
            // A dash stands for no sprite, since an empty field could not be read with >>. The
            // cleared name makes Prepare leave the texture null.
            if (c.Name == "-")
                c.Name.clear();
        } else if (c.Kind == 'K') {
            std::string first;
            // Read as text because it is either a dash, which lifts the clip, or the x coordinate.
            s >> first;
            c.Clipped = first != "-";
            if (c.Clipped) {
                c.Dst.x = std::stof(first);
                s >> c.Dst.y >> c.Dst.w >> c.Dst.h;
            }
        } else if (c.Kind == 'T') {
            int bold = 0, wrap = 0;
            s >> c.Dst.x >> c.Dst.y >> c.Dst.w >> c.Dst.h >> c.Color.r >> c.Color.g >> c.Color.b >> c.Color.a >> c.Size
                >> c.HAlign >> c.VAlign >> bold >> wrap;
            c.Bold = bold != 0;
            c.Wrap = wrap != 0;
            std::string rest;
            // The rest of the line is taken whole so that the text may contain spaces. Only the
            // one separator is cut off; the empty case is kept apart because substr(1) throws on
            // an empty string.
            std::getline(s, rest);
            c.Name = Unescape(rest.empty() ? rest : rest.substr(1));
        } else {
            continue;
        }
        calls.push_back(std::move(c));
    }
    return calls;
}

// Returns -1 for an unknown name, which lets SDL_CreateRenderer choose the first driver that
// supports the flags.
int DriverIndex(const std::string& name)
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name)
            return i;
    }
    return -1;
}

/// Every texture the frame needs, made once.
class Textures {
public:
    Textures(SDL_Renderer* renderer, std::string art) : _renderer(renderer), _art(std::move(art)) {}
    // Must run while the renderer and SDL_ttf are still up; the inner block in main sees to that.
    // Null entries are remembered failures.
    ~Textures()
    {
        for (auto& [key, texture] : _textures)
            if (texture.first)
                SDL_DestroyTexture(texture.first);
        for (auto& [key, font] : _fonts)
            if (font)
                TTF_CloseFont(font);
    }
    // A copy would free the same textures and fonts a second time.
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    // Call it once per call: Text replaces the layout box in Dst, so a second run would align and
    // wrap against the shrunken rectangle.
    void Prepare(Call& c)
    {
        if (c.Kind == 'I' && !c.Name.empty())
            Sprite(c);
        else if (c.Kind == 'T' && !c.Name.empty())
            Text(c);
    }

private:
    void Sprite(Call& c)
    {
        // Only the longer side is given to the rasteriser. A 100.2 by 50 sprite is wide with side
        // 101, and its key ends in "/101w"; the letter keeps it apart from a raster 101 high.
        const bool wide = c.Dst.w >= c.Dst.h;
        const int side = std::max(1, static_cast<int>(std::ceil(wide ? c.Dst.w : c.Dst.h)));
        const std::string key = c.Name + '/' + std::to_string(side) + (wide ? "w" : "h");
        auto it = _textures.find(key);
        if (it == _textures.end()) {
            SDL_Texture* texture = nullptr;
            SDL_RWops* file = SDL_RWFromFile((_art + "/" + c.Name + ".svg").c_str(), "rb");
            if (file) {
                // A zero side tells SDL_image to derive it from the picture's proportions. The
                // call does not close the file, hence the SDL_RWclose after it.
                SDL_Surface* raster = IMG_LoadSizedSVG_RW(file, wide ? side : 0, wide ? 0 : side);
                SDL_RWclose(file);
                if (raster) {
                    texture = SDL_CreateTextureFromSurface(_renderer, raster);
                    SDL_FreeSurface(raster);
                }
            }
            // A failed load is stored as null too, so the file is tried only once.
            it = _textures.emplace(key, std::make_pair(texture, 0)).first;
        }
        Attach(c, it->second.first);
    }

    void Text(Call& c)
    {
        const int pixels = std::max(1, static_cast<int>(std::lround(c.Size)));
        const int wrap = c.Wrap ? std::max(1, static_cast<int>(std::lround(c.Dst.w))) : 0;
        // The separator keeps text ending in digits apart from the size: "5" at 12 pixels and "51"
        // at 2 would otherwise share a key. Sprite keys in the same map end in a letter, these in
        // a digit.
        const std::string key = c.Name + '\x1f' + std::to_string(pixels) + (c.Bold ? "b" : "r") + std::to_string(wrap);
        auto it = _textures.find(key);
        if (it == _textures.end()) {
            SDL_Texture* texture = nullptr;
            if (TTF_Font* font = Font(pixels, c.Bold)) {
                // Rendered white because the colour set in Draw multiplies the texture, so one
                // texture serves texts of different colours.
                const SDL_Color white{255, 255, 255, 255};
                // The plain call does not break lines, so text with newlines needs the wrapping
                // one; a wrap width of 0 breaks at newlines only.
                const bool lines = wrap > 0 || c.Name.find('\n') != std::string::npos;
                SDL_Surface* surface = lines ? TTF_RenderUTF8_Blended_Wrapped(font, c.Name.c_str(), white, wrap)
                                             : TTF_RenderUTF8_Blended(font, c.Name.c_str(), white);
                if (surface) {
                    texture = SDL_CreateTextureFromSurface(_renderer, surface);
                    SDL_FreeSurface(surface);
                }
            }
            it = _textures.emplace(key, std::make_pair(texture, 0)).first;
        }
        Attach(c, it->second.first);
        if (!c.Texture)
            return;
        // Placed inside the call's rectangle the way the game aligns it.
        const float w = static_cast<float>(c.TexW);
        const float h = static_cast<float>(c.TexH);
        float x = c.Dst.x;
        float y = c.Dst.y;
        // With a box at x 100, 200 wide, and a texture 50 wide, centring gives x 175 and right
        // alignment 250.
        if (c.HAlign == 1)
            x += (c.Dst.w - w) / 2;
        else if (c.HAlign == 2)
            x += c.Dst.w - w;
        if (c.VAlign == 1)
            y += (c.Dst.h - h) / 2;
        else if (c.VAlign == 2)
            y += c.Dst.h - h;
        // Whole pixels and the texture's own size make the copy one to one, so glyphs are not
        // resampled.
        c.Dst = {std::round(x), std::round(y), w, h};
    }

    static void Attach(Call& c, SDL_Texture* texture)
    {
        c.Texture = texture;
        if (texture)
            SDL_QueryTexture(texture, nullptr, nullptr, &c.TexW, &c.TexH);
    }

    TTF_Font* Font(int pixels, bool bold)
    {
        // Sizes are at least 1, so the sign is free to mark bold and both weights fit in one map.
        const int key = bold ? -pixels : pixels;
        auto it = _fonts.find(key);
        if (it == _fonts.end()) {
            const char* file = bold ? CIVIC_FONT_DIR "/DejaVuSans-Bold.ttf" : CIVIC_FONT_DIR "/DejaVuSans.ttf";
            it = _fonts.emplace(key, TTF_OpenFont(file, pixels)).first;
        }
        return it->second;
    }

    SDL_Renderer* _renderer;
    std::string _art;
    std::map<std::string, std::pair<SDL_Texture*, int>> _textures;
    std::map<int, TTF_Font*> _fonts;
};

bool OnScreen(const Call& c)
{
    // A circle around the rectangle covers every turn of it.
    const float cx = c.Dst.x + c.Dst.w / 2;
    const float cy = c.Dst.y + c.Dst.h / 2;
    // An unturned 60 by 80 sprite reaches 30 and 40 from its centre; a turned one is given 50 both
    // ways. One that merely touches the window's edge counts as off screen.
    const float r = c.Rotation == 0 ? 0 : std::hypot(c.Dst.w, c.Dst.h) / 2;
    const float hw = c.Rotation == 0 ? c.Dst.w / 2 : r;
    const float hh = c.Rotation == 0 ? c.Dst.h / 2 : r;
    return cx + hw > 0 && cx - hw < Width && cy + hh > 0 && cy - hh < Height;
}

// The clip set by one call holds for those after it until the next K, so calls must be drawn in
// recorded order.
void Draw(SDL_Renderer* renderer, const Call& c)
{
    switch (c.Kind) {
    case 'C':
        SDL_SetRenderDrawColor(renderer, c.Color.R(), c.Color.G(), c.Color.B(), c.Color.A());
        SDL_RenderClear(renderer);
        return;
    case 'R':
        SDL_SetRenderDrawColor(renderer, c.Color.R(), c.Color.G(), c.Color.B(), c.Color.A());
        SDL_RenderFillRectF(renderer, &c.Dst);
        return;
    case 'K': {
        const auto edge = [](float v) { return static_cast<int>(std::lround(v)); };
        // Edges are rounded rather than the size, so neighbouring clips meet without a gap: x 0.4
        // and width 10.4 give edges 0 and 11, whereas rounding the width would give 10.
        const SDL_Rect clip{edge(c.Dst.x), edge(c.Dst.y), edge(c.Dst.x + c.Dst.w) - edge(c.Dst.x),
                            edge(c.Dst.y + c.Dst.h) - edge(c.Dst.y)};
        SDL_RenderSetClipRect(renderer, c.Clipped ? &clip : nullptr);
        return;
    }
    case 'T':
        if (!c.Texture || c.Color.a <= 0)
            return;
        // The tint is stored in the texture, which other calls may share, so it is set before
        // every copy.
        SDL_SetTextureColorMod(c.Texture, c.Color.R(), c.Color.G(), c.Color.B());
        SDL_SetTextureAlphaMod(c.Texture, c.Color.A());
        SDL_RenderCopyF(renderer, c.Texture, nullptr, &c.Dst);
        return;
    default: break;
    }
    // Only images get this far.
    if (c.Color.a <= 0 || c.Dst.w <= 0 || c.Dst.h <= 0 || !OnScreen(c))
        return;
    const float amount = c.Fill == 0 ? 1.0f : std::clamp(c.Amount, 0.0f, 1.0f);
    if (amount <= 0)
        return;
    // Straight fills cut the rectangle; a radial fill is drawn whole (a small overestimate).
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // With an amount of 0.25, a horizontal fill keeps u from 0 to 0.25, or from 0.75 to 1 when
    // Origin is 1. As v runs downwards, a vertical fill keeps the bottom quarter, v from 0.75 to
    // 1, unless Origin is 1.
    if (c.Fill == 1) {
        if (c.Origin == 1)
            u0 = 1 - amount;
        else
            u1 = amount;
    } else if (c.Fill == 2) {
        if (c.Origin == 1)
            v1 = amount;
        else
            v0 = 1 - amount;
    }
    // The same fractions cut the source below, so the picture is cropped and not squeezed. A
    // rectangle at x 10, 100 wide, cut to u from 0.75 to 1 is drawn at x 85, 25 wide.
    const SDL_FRect dst{c.Dst.x + u0 * c.Dst.w, c.Dst.y + v0 * c.Dst.h, (u1 - u0) * c.Dst.w, (v1 - v0) * c.Dst.h};
    if (!c.Texture) {
        SDL_SetRenderDrawColor(renderer, c.Color.R(), c.Color.G(), c.Color.B(), c.Color.A());
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    SDL_SetTextureColorMod(c.Texture, c.Color.R(), c.Color.G(), c.Color.B());
    SDL_SetTextureAlphaMod(c.Texture, c.Color.A());
    // At least one texel is kept: 0.01 of a 64-pixel texture truncates to 0, which would leave
    // nothing to copy.
    const SDL_Rect src{static_cast<int>(u0 * c.TexW), static_cast<int>(v0 * c.TexH),
                       std::max(1, static_cast<int>((u1 - u0) * c.TexW)), std::max(1, static_cast<int>((v1 - v0) * c.TexH))};
    const int flip = (c.FlipX ? SDL_FLIP_HORIZONTAL : 0) | (c.FlipY ? SDL_FLIP_VERTICAL : 0);
    if (c.Rotation == 0 && flip == 0)
        SDL_RenderCopyF(renderer, c.Texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer, c.Texture, &src, &dst, -c.Rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Nearest rank in a sorted, non-empty list: for 600 values the median is index 300 and the 95th
// percentile index 569.
double At(const std::vector<double>& sorted, double q)
{
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv)
{
    std::string drawsFile = "window-frame.draws";
    std::string art = CIVIC_ART_DIR;
    std::string driver = "opengl";
    int warmup = 60;
    int frames = 600;
    // Every option takes a value, so the loop stops before the last argument and an option without
    // its value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--draws")
            drawsFile = argv[++i];
        else if (arg == "--art")
            art = argv[++i];
        else if (arg == "--driver")
            driver = argv[++i];
        else if (arg == "--warmup")
            warmup = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--frames")
            frames = std::max(1, std::atoi(argv[++i]));
    }

    double engineMedian = 0;
    // Loaded before SDL starts, so a missing recording fails without opening a window.
    std::vector<Call> calls = Load(drawsFile, &engineMedian);
    if (calls.empty()) {
        std::fprintf(stderr, "error: no draw calls in %s (run WindowFrameBench first)\n", drawsFile.c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "error: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("plain SDL frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Width,
                                          Height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, DriverIndex(driver), SDL_RENDERER_ACCELERATED) : nullptr;
    // Tried again without the acceleration flag, so that a software renderer will do.
    if (!renderer)
        renderer = window ? SDL_CreateRenderer(window, DriverIndex(driver), 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "error: no '%s' renderer: %s\n", driver.c_str(), SDL_GetError());
        return 1;
    }
    // Filled rectangles use the renderer's blend mode, which is off by default; translucent ones
    // would overwrite what lies beneath.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    int images = 0, texts = 0, rects = 0;
    std::vector<double> ms;
    {
        // This block ends before the renderer and SDL_ttf are shut down, because the destructor
        // needs both.
        Textures textures(renderer, art);
        for (Call& c : calls) {
            textures.Prepare(c);
            images += c.Kind == 'I';
            texts += c.Kind == 'T';
            rects += c.Kind == 'R';
        }
        // Reserved up front so that the list does not reallocate between frames.
        ms.reserve(static_cast<std::size_t>(frames));
        for (int frame = 0; frame < warmup + frames; ++frame) {
            // The measured time covers event polling, drawing and presenting; warm-up frames do
            // the same work but are not recorded.
            const auto start = std::chrono::steady_clock::now();
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            for (const Call& c : calls)
                Draw(renderer, c);
            SDL_RenderPresent(renderer);
            if (frame >= warmup)
                ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();

    std::sort(ms.begin(), ms.end());
    double mean = 0;
    for (double v : ms)
        mean += v;
    // Never divides by zero, as the number of frames is at least 1.
    mean /= static_cast<double>(ms.size());
    std::printf("\n%d frames after %d warm-up frames, %dx%d, SDL driver '%s'; replayed %d images, %d texts, %d rectangles\n",
                frames, warmup, Width, Height, driver.c_str(), images, texts, rects);
    std::printf("%-40s %10s %10s %10s\n", "measure", "median ms", "p95 ms", "mean ms");
    std::printf("%-40s %10.3f %10.3f %10.3f\n", "plain SDL frame (draw+present)", At(ms, 0.5), At(ms, 0.95), mean);
    // Stays 0 when the recording has no median line, and then no ratio is printed. Medians of 6 ms
    // and 4 ms print 1.50.
    if (engineMedian > 0)
        std::printf("engine overhead: whole frame / plain frame (medians) = %.2f\n", engineMedian / At(ms, 0.5));
    return 0;
}
