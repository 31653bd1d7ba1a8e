#pragma once

#include "engine/Platform.hpp"
#include "engine/Renderer.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace civic::test {

/// One call a renderer received, with everything it was given.
struct DrawCall {
    enum class Kind { FillRect, Image, Text };
    Kind Type = Kind::Image;
    /// The sprite's name for images, the string for texts.
    std::string Name;
    engine::Rect Pixels;
    engine::Color Tint;
    engine::FillSpec Fill;
    float Rotation = 0;
    /// Mirrored inside the rectangle (images drawn through DrawImageFlipped).
    bool FlipX = false;
    bool FlipY = false;
    engine::TextStyle Style;
    /// The clip the call was drawn under, if any.
    std::optional<engine::Rect> Clip;
};

/// A renderer that keeps the calls of the current frame (from the last Clear) in order. Text is
/// measured with the same fixed advance as the headless renderer.
class RecordingRenderer : public engine::Renderer {
public:
    explicit RecordingRenderer(engine::Vec2 size = {1080, 1920}) : _size(size) {}

    engine::Vec2 OutputSize() const override { return _size; }
    void SetOutputSize(engine::Vec2 size) { _size = size; }
    void Clear(engine::Color) override
    {
        _calls.clear();
        _clip.reset();
    }
    void SetClipRect(const std::optional<engine::Rect>& pixels) override { _clip = pixels; }
    void FillRect(const engine::Rect& pixels, engine::Color color) override
    {
        DrawCall call;
        call.Type = DrawCall::Kind::FillRect;
        call.Pixels = pixels;
        call.Tint = color;
        call.Clip = _clip;
        _calls.push_back(std::move(call));
    }
    void DrawImage(std::string_view sprite, const engine::Rect& pixels, engine::Color tint,
                   const engine::FillSpec& fill, float rotationDegrees) override
    {
        DrawCall call;
        call.Type = DrawCall::Kind::Image;
        call.Name = std::string(sprite);
        call.Pixels = pixels;
        call.Tint = tint;
        call.Fill = fill;
        call.Rotation = rotationDegrees;
        call.Clip = _clip;
        _calls.push_back(std::move(call));
    }
    void DrawImageFlipped(std::string_view sprite, const engine::Rect& pixels, engine::Color tint,
                          float rotationDegrees, bool flipX, bool flipY) override
    {
        DrawImage(sprite, pixels, tint, engine::FillSpec{}, rotationDegrees);
        _calls.back().FlipX = flipX;
        _calls.back().FlipY = flipY;
    }
    void DrawText(std::string_view utf8, const engine::Rect& pixels, const engine::TextStyle& style) override
    {
        DrawCall call;
        call.Type = DrawCall::Kind::Text;
        call.Name = std::string(utf8);
        call.Pixels = pixels;
        call.Tint = style.Tint;
        call.Style = style;
        call.Clip = _clip;
        _calls.push_back(std::move(call));
    }
    engine::Vec2 MeasureText(std::string_view utf8, float size, bool bold) override
    {
        int glyphs = 0;
        for (unsigned char c : utf8)
            if ((c & 0xC0) != 0x80)
                ++glyphs;
        return {glyphs * size * (bold ? 0.62f : 0.58f), size * 1.17f};
    }
    int DrawCount() const override { return static_cast<int>(_calls.size()); }

    const std::vector<DrawCall>& Calls() const { return _calls; }
    /// The last call drawing `name` (a sprite or a text) in this frame, or null.
    const DrawCall* Find(std::string_view name) const
    {
        for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
            if (it->Name == name)
                return &*it;
        return nullptr;
    }
    /// The names of this frame's calls in drawing order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (auto& call : _calls)
            names.push_back(call.Name);
        return names;
    }

private:
    engine::Vec2 _size;
    std::vector<DrawCall> _calls;
    std::optional<engine::Rect> _clip;
};

/// A headless platform that draws into a RecordingRenderer.
class RecordingPlatform : public engine::Platform {
public:
    explicit RecordingPlatform(engine::Vec2 size = {1080, 1920}) : _renderer(size) {}
    bool IsHeadless() const override { return true; }
    void PollEvents(engine::PlatformEvents&, engine::InputState&) override {}
    engine::Renderer& GetRenderer() override { return _renderer; }
    RecordingRenderer& Recorder() { return _renderer; }
    void Present() override {}
    bool SaveScreenshot(const std::filesystem::path&, std::string* error) override
    {
        if (error)
            *error = "a recording renderer keeps calls, not pixels";
        return false;
    }
    void Sleep(double) override {}

private:
    RecordingRenderer _renderer;
};

} // namespace civic::test
