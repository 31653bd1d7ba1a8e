#pragma once

#include "engine/Platform.hpp"

namespace civic::engine {

/// Draws nothing and reads no devices; text is measured with a fixed advance so that layout is the
/// same on every machine. Input comes only from what tests feed into the InputState.
class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(Vec2 size) : _size(size) {}
    Vec2 OutputSize() const override { return _size; }
    void SetOutputSize(Vec2 size) { _size = size; }
    void Clear(Color) override { _draws = 0; }
    void FillRect(const Rect&, Color) override { ++_draws; }
    void DrawImage(std::string_view, const Rect&, Color, const FillSpec&, float) override { ++_draws; }
    void DrawText(std::string_view, const Rect&, const TextStyle&) override { ++_draws; }
    Vec2 MeasureText(std::string_view utf8, float size, bool bold) override;
    /// Nothing is drawn, so nothing needs cutting.
    void SetClipRect(const std::optional<Rect>&) override {}
    int DrawCount() const override { return _draws; }

private:
    Vec2 _size;
    int _draws = 0;
};

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Vec2 screenSize = {1080, 1920}) : _renderer(screenSize) {}
    bool IsHeadless() const override { return true; }
    /// Its own renderer throws every frame away, so nothing is drawn into it; a platform made
    /// from this one that hands out another renderer (to look at the calls) gets its frames.
    bool ShowsFrames() override { return &GetRenderer() != &_renderer; }
    void PollEvents(PlatformEvents&, InputState&) override {}
    Renderer& GetRenderer() override { return _renderer; }
    HeadlessRenderer& Headless() { return _renderer; }
    void Present() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string* error) override
    {
        if (error)
            *error = "a headless run has no window to capture";
        return false;
    }
    void Sleep(double) override {}

    /// A clipboard of its own, so that copying and pasting can be tried without a window.
    bool SetClipboardText(std::string_view text, std::string*) override
    {
        _clipboard = std::string(text);
        return true;
    }
    std::optional<std::string> ClipboardText() override { return _clipboard; }

private:
    HeadlessRenderer _renderer;
    std::optional<std::string> _clipboard;
};

} // namespace civic::engine
