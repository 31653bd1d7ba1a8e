/*
 * Opens real SDL windows and checks what the platform makes of drawing calls, injected input and
 * lifecycle events. Drawing tests issue calls on the renderer, call Present, save a PNG, load it
 * back and compare pixels, whose y runs down. Input tests inject events, let PollEvents sort them
 * into a PlatformEvents and an InputState, then call BeginFrame before reading touches and
 * buttons, whose y runs up. OpenWindow may return null, so a test has to stop there before it
 * touches the platform.
 */
#include "engine/Log.hpp"
#include "engine/platform/sdl/PngImage.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/platform/sdl/SdlRenderer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

using namespace civic::engine;

namespace {

constexpr Color Background = Color::Hex(0x102030);

// Makes up to 41 attempts, 50 ms apart, so a display that never answers costs at least two
// seconds. The final check is an EXPECT because gtest's ASSERT macros need a void function: the
// failure is recorded, but the null pointer is still returned.
std::unique_ptr<SdlPlatform> OpenWindow(const std::string& driver = "")
{
    SdlPlatformOptions options;
    options.Width = 540;
    options.Height = 960;
    options.VSync = false;
    options.ArtFolder = CIVIC_TEST_FIXTURES "/art";
    options.RenderDriver = driver;
    std::string error;
    auto platform = SdlPlatform::Create(options, &error);
    // Xvfb resets itself when its last client leaves, as each test's window does, and refuses
    // connections for a moment while it does; the next test waits that out.
    for (int attempt = 0; !platform && attempt < 40; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        platform = SdlPlatform::Create(options, &error);
    }
    EXPECT_TRUE(platform) << error;
    return platform;
}

/// Takes the events the X server sends on its own while a window opens (mapped, exposed,
/// pointer entered); they trickle in for a moment.
void Drain(SdlPlatform& platform, InputState& input)
{
    for (int i = 0; i < 10; ++i) {
        PlatformEvents events;
        platform.PollEvents(events, input);
        // Starting a new frame after each poll keeps touches or button changes seen here out of
        // the test's first frame. The PlatformEvents are thrown away each round, so focus or pause
        // changes from opening are not mistaken for injected ones.
        input.BeginFrame();
        platform.Sleep(0.01);
    }
}

::testing::AssertionResult Near(const PngImage& image, int x, int y, Color expected)
{
    const auto p = image.At(x, y);
    // Adding 0.5 before the cast rounds to the nearest integer: 0.5 becomes 127.5 + 0.5 = 128, and
    // the tolerance of 4 then accepts 124 to 132. Alpha is not compared.
    const int want[3] = {static_cast<int>(expected.r * 255 + 0.5f), static_cast<int>(expected.g * 255 + 0.5f),
                         static_cast<int>(expected.b * 255 + 0.5f)};
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[static_cast<size_t>(c)] - want[c]) > 4)
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ","
                                                 << int(p[1]) << "," << int(p[2]) << " instead of " << want[0] << ","
                                                 << want[1] << "," << want[2];
    return ::testing::AssertionSuccess();
}

bool IsBackground(const PngImage& image, int x, int y) { return Near(image, x, y, Background); }

// The parameter is the render driver name handed to OpenWindow, so each driver listed has to give
// the same pixels within Near's tolerance.
class SdlDrawing : public ::testing::TestWithParam<std::string> {};

TEST_P(SdlDrawing, ScreenshotShowsWhatWasPresented)
{
    LogCapture log;
    auto platform = OpenWindow(GetParam());
    ASSERT_TRUE(platform);
    InputState input;
    Drain(*platform, input);
    Renderer& r = platform->GetRenderer();
    // The fixed pixel positions below hold only at one output pixel per requested window unit, so
    // a scaled display ends the test here.
    ASSERT_EQ(r.OutputSize(), Vec2(540, 960));
    const Color sprite = Color::Hex(0x2080e0);

    r.Clear(Background);
    r.FillRect({20, 20, 100, 80}, {1, 0, 0, 1});
    r.FillRect({70, 20, 50, 80}, {0, 0, 1, 0.5f}); // blends over the red
    r.DrawImage("square", {200, 20, 200, 100}, Color::White(), {FillMethod::Horizontal, 0.5f, 0}, 0);
    r.DrawImage("square", {20, 200, 100, 100}, Color::White(), {FillMethod::Vertical, 0.5f, 0}, 0);
    r.DrawImage("", {200, 200, 200, 200}, {0, 1, 0, 1}, {FillMethod::Radial360, 0.25f, 2, true}, 0);
    r.DrawImage("square", {20, 400, 100, 100}, Color::White(), {FillMethod::Radial360, 0.5f, 0, true}, 0);
    r.DrawImage("", {200, 450, 200, 40}, {1, 1, 0, 1}, {}, 90);
    r.DrawImage("badge", {420, 200, 100, 100}, {1, 1, 1, 1}, {}, 0);
    r.DrawImage("no_such_sprite", {420, 420, 100, 60}, {1, 0, 1, 1}, {}, 0);
    TextStyle style;
    style.Size = 48;
    style.Horizontal = HorizontalAlign::Left;
    style.Vertical = VerticalAlign::Top;
    const Rect textRect{20, 600, 500, 100};
    r.DrawText("Civic 123", textRect, style);
    const Vec2 measured = r.MeasureText("Civic 123", style.Size, style.Bold);
    platform->Present();

    const std::string driver = GetParam().empty() ? "auto" : GetParam();
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("sdl_shot_" + std::to_string(::getpid()) + "_" + driver + ".png");
    std::string error;
    ASSERT_TRUE(platform->SaveScreenshot(file, &error)) << error;
    auto image = PngImage::Load(file, &error);
    ASSERT_TRUE(image) << error;
    std::filesystem::remove(file);
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);

    EXPECT_TRUE(IsBackground(*image, 5, 5));
    EXPECT_TRUE(Near(*image, 40, 60, {1, 0, 0, 1}));
    // Half-transparent blue over full red gives 0.5 red and 0.5 blue. x = 100 lies in the overlap,
    // 70 to 120, while x = 40 above is red alone.
    EXPECT_TRUE(Near(*image, 100, 60, {0.5f, 0, 0.5f, 1}));

    EXPECT_TRUE(Near(*image, 250, 70, sprite)) << "left half of a horizontal fill from the left";
    EXPECT_TRUE(IsBackground(*image, 350, 70));
    EXPECT_TRUE(Near(*image, 70, 280, sprite)) << "lower half of a vertical fill from the bottom";
    EXPECT_TRUE(IsBackground(*image, 70, 220));

    // A quarter turn clockwise from the top covers the top-right quarter only.
    EXPECT_TRUE(Near(*image, 350, 250, {0, 1, 0, 1}));
    EXPECT_TRUE(IsBackground(*image, 250, 250));
    EXPECT_TRUE(IsBackground(*image, 250, 350));
    EXPECT_TRUE(IsBackground(*image, 350, 350));
    // Half a turn clockwise from the bottom covers the left half of the sprite.
    EXPECT_TRUE(Near(*image, 40, 430, sprite));
    // The sprite's centre is (70, 450). A half turn started from the left would cover the top
    // half, pass at (40, 430) and fail here, so both heights are needed.
    EXPECT_TRUE(Near(*image, 40, 480, sprite));
    EXPECT_TRUE(IsBackground(*image, 100, 430));
    EXPECT_TRUE(IsBackground(*image, 100, 480));

    // The 200×40 bar turned a quarter stands upright about its centre (300, 470).
    EXPECT_TRUE(Near(*image, 300, 390, {1, 1, 0, 1}));
    // Unturned, the bar would span x 200 to 400 and y 450 to 490: this pixel would be yellow and
    // (300, 390) background, so the pair tells the two apart.
    EXPECT_TRUE(IsBackground(*image, 230, 470));

    EXPECT_TRUE(Near(*image, 470, 231, {1, 1, 1, 1})) << "the badge's white disc";
    EXPECT_TRUE(Near(*image, 470, 450, {1, 0, 1, 1})) << "missing art draws its tint";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no_such_sprite"));

    ASSERT_GT(measured.x, 100);
    ASSERT_GT(measured.y, 40);
    bool inked = false;
    bool outside = false;
    for (int y = 600; y < 700; ++y)
        for (int x = 20; x < 520; ++x) {
            const bool ink = !IsBackground(*image, x, y);
            // The extra pixel allows for a fractional size: a width of 210.4 accepts x up to 231.
            // The scan covers just the 500 × 100 text rectangle, so ink beyond that is not seen.
            const bool within = x < 20 + measured.x + 1 && y < 600 + measured.y + 1;
            inked |= ink && within;
            outside |= ink && !within;
        }
    EXPECT_TRUE(inked) << "text pixels inside the measured box";
    EXPECT_FALSE(outside) << "no text pixels beyond the measured box";
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlDrawing, ::testing::Values(std::string(), std::string("software")),
                         [](const auto& info) { return info.param.empty() ? std::string("Default") : info.param; });

TEST(SdlPlatform, WrappedTextStaysInItsWidth)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    Renderer& r = platform->GetRenderer();
    r.Clear(Background);
    TextStyle style;
    style.Size = 30;
    style.Wrap = true;
    style.Vertical = VerticalAlign::Top;
    r.DrawText("a long line that has to wrap onto several lines", {100, 100, 200, 400}, style);
    platform->Present();
    const auto file = std::filesystem::path(::testing::TempDir()) / ("sdl_wrap_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(platform->SaveScreenshot(file, &error)) << error;
    auto image = PngImage::Load(file, &error);
    ASSERT_TRUE(image) << error;
    std::filesystem::remove(file);
    int lowestInk = 0;
    bool beyond = false;
    for (int y = 90; y < 520; ++y)
        for (int x = 80; x < 320; ++x)
            if (!IsBackground(*image, x, y)) {
                lowestInk = std::max(lowestInk, y);
                beyond |= x < 100 || x >= 300;
            }
    EXPECT_FALSE(beyond);
    // Image y grows downwards, so the largest y is the lowest ink. The limit is 100 + 60 = 160,
    // two text sizes below the top of the rectangle.
    EXPECT_GT(lowestInk, 100 + 2 * 30) << "several lines";
}

TEST(SdlPlatform, ScreenshotBeforeAnyFrameFails)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    std::string error;
    EXPECT_FALSE(platform->SaveScreenshot(std::filesystem::path(::testing::TempDir()) / "never.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlPlatform, QuitAndWindowCloseRequestQuit)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    InputState input;
    Drain(*platform, input);
    for (auto kind : {SdlTestEvent::Kind::Quit, SdlTestEvent::Kind::WindowClose}) {
        platform->InjectEventForTest({.Type = kind});
        // A fresh PlatformEvents for each kind, so the flag set by Quit cannot make the
        // WindowClose round pass.
        PlatformEvents events;
        platform->PollEvents(events, input);
        EXPECT_TRUE(events.QuitRequested);
    }
}

TEST(SdlPlatform, MouseLeftButtonIsFingerZeroWithYUp)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    InputState input;
    Drain(*platform, input);
    const Vec2 output = platform->GetRenderer().OutputSize();
    // Mouse events come in window units with y down, touches in output pixels with y up. At
    // density 1 and height 960, (100, 200) becomes (100, 960 - 200) = (100, 760).
    const Vec2 density{output.x / platform->WindowSize().x, output.y / platform->WindowSize().y};
    const auto poll = [&] {
        PlatformEvents events;
        platform->PollEvents(events, input);
        input.BeginFrame();
    };

    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::MouseDown, .Position = {100, 200}, .Button = 0});
    poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, InputState::MouseFingerId);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(100 * density.x, output.y - 200 * density.y));
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::MouseMove, .Position = {110, 190}});
    poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).Position, Vec2(110 * density.x, output.y - 190 * density.y));
    EXPECT_EQ(input.MousePosition(), input.GetTouch(0).Position);

    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::MouseUp, .Position = {110, 190}, .Button = 0});
    poll();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // The right button is a mouse button only (the camera turns its drags into a pinch).
    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::MouseDown, .Position = {50, 50}, .Button = 1});
    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::MouseMove, .Position = {60, 60}});
    // Press and move share one poll, and the position is that of the later event. The zero touch
    // count also shows that the touch which ended in the previous frame is gone.
    poll();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(input.MousePosition(), Vec2(60 * density.x, output.y - 60 * density.y));

    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::Wheel, .WheelSteps = 2});
    poll();
    EXPECT_FLOAT_EQ(input.MouseScrollDelta(), 2);
}

TEST(SdlPlatform, TouchesGetSmallIdsAndIgnoreMouseImitation)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    InputState input;
    Drain(*platform, input);
    const Vec2 output = platform->GetRenderer().OutputSize();
    // Finger positions are fractions of the output with y down, unlike the mouse's window units:
    // (0.5, 0.25) becomes (270, 720) in a 540 × 960 output.
    const auto finger = [](SdlTestEvent::Kind kind, std::int64_t id, Vec2 at) {
        return SdlTestEvent{.Type = kind, .Position = at, .Finger = id};
    };

    platform->InjectEventForTest(finger(SdlTestEvent::Kind::FingerDown, 9001, {0.5f, 0.25f}));
    platform->InjectEventForTest(finger(SdlTestEvent::Kind::FingerDown, 77, {0.1f, 0.9f}));
    // This press stands where the first finger is, 0.5 × 540 = 270 and 0.25 × 960 = 240, and is
    // marked as made from a touch. It has to be dropped, or one finger would count twice.
    platform->InjectEventForTest(
        {.Type = SdlTestEvent::Kind::MouseDown, .Position = {270, 240}, .Button = 0, .FromTouch = true});
    PlatformEvents events;
    platform->PollEvents(events, input);
    input.BeginFrame();

    ASSERT_EQ(input.TouchCount(), 2);
    const Touch* first = input.FindTouch(1);
    const Touch* second = input.FindTouch(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Position, Vec2(0.5f * output.x, 0.75f * output.y));
    EXPECT_EQ(second->Position, Vec2(0.1f * output.x, (1 - 0.9f) * output.y));
    EXPECT_FALSE(input.FindTouch(InputState::MouseFingerId));

    // An id freed in a frame is given again from the next frame on.
    platform->InjectEventForTest(finger(SdlTestEvent::Kind::FingerUp, 9001, {0.5f, 0.25f}));
    // Id 1 is still shown as Ended in this frame and id 2 belongs to the finger that stays down,
    // so the new finger gets 3. Finger 6, arriving one frame later, takes the freed 1.
    platform->InjectEventForTest(finger(SdlTestEvent::Kind::FingerDown, 5, {0.5f, 0.5f}));
    platform->PollEvents(events, input);
    input.BeginFrame();
    ASSERT_TRUE(input.FindTouch(1) && input.FindTouch(3));
    EXPECT_EQ(input.FindTouch(1)->Phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(3)->Phase, TouchPhase::Began);
    platform->InjectEventForTest(finger(SdlTestEvent::Kind::FingerDown, 6, {0.5f, 0.5f}));
    platform->PollEvents(events, input);
    input.BeginFrame();
    ASSERT_TRUE(input.FindTouch(1));
    EXPECT_EQ(input.FindTouch(1)->Phase, TouchPhase::Began);
}

TEST(SdlPlatform, PauseAndResumeInOneFrameArriveInTwo)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    InputState input;
    Drain(*platform, input);
    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::Minimized});
    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::Restored});
    platform->InjectEventForTest({.Type = SdlTestEvent::Kind::FocusLost});

    // Paused holds one value per poll, so the pause and the resume need two polls or the pause
    // would be lost. FocusLost was queued behind the resume and arrives with it; it has its own
    // field, so the two do not clash.
    PlatformEvents first;
    platform->PollEvents(first, input);
    EXPECT_EQ(first.Paused, std::optional<bool>(true));
    PlatformEvents second;
    platform->PollEvents(second, input);
    EXPECT_EQ(second.Paused, std::optional<bool>(false));
    EXPECT_EQ(second.Focused, std::optional<bool>(false));
}

TEST(SdlPlatform, NoDisplayGivesAnErrorInsteadOfAPlatform)
{
    const char* display = std::getenv("DISPLAY");
    // Copied because the pointer from getenv may no longer be valid once the environment changes.
    // Afterwards display is only tested for null, so a variable that was unset stays unset.
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    std::string error;
    SdlPlatformOptions options;
    options.Width = 90;
    options.Height = 160;
    // Called directly, since OpenWindow would retry and record a failure for the null result
    // expected here. The variable is put back before the checks so that later tests in this
    // process find their display.
    auto platform = CreateSdlPlatform(options, &error);
    if (display)
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(platform);
    EXPECT_FALSE(error.empty());
}

} // namespace

namespace {

/// Saves the frame on show and loads it back.
std::optional<PngImage> Shot(SdlPlatform& platform, const std::string& name)
{
    const auto file = std::filesystem::path(::testing::TempDir()) / (name + std::to_string(::getpid()) + ".png");
    std::string error;
    if (!platform.SaveScreenshot(file, &error))
        return std::nullopt;
    auto image = PngImage::Load(file, &error);
    std::filesystem::remove(file);
    return image;
}

/// The same picture as the last: a translucent box under an opaque sprite and a text.
void DrawScene(Renderer& r, float boxX)
{
    r.Clear(Color::Black());
    r.FillRect({0, 0, 540, 960}, Background); // the whole output: becomes the clear
    // The box is 80 wide and the sprite spans x 100 to 300, so it stays hidden for boxX from 100
    // to 220; the 150 and 160 used below both fit.
    r.FillRect({boxX, 120, 80, 80}, {1, 0, 0, 0.5f});
    r.DrawImage("square", {100, 100, 200, 200}, Color::White(), {}, 0); // opaque: hides the box
    TextStyle style;
    r.DrawText("42", {100, 400, 200, 80}, style);
}

} // namespace

TEST(SdlPlatform, AFrameThatRepeatsTheLastIsNeitherDrawnNorPresentedAndShotsStillShowIt)
{
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    SdlRenderer& sdl = platform->Sdl();
    DrawScene(platform->GetRenderer(), 150);
    platform->Present();
    // Read before the screenshot, so the later equality also shows that saving a picture adds no
    // drawn frame.
    const auto drawn = sdl.FramesDrawn();
    const auto first = Shot(*platform, "repeat_a_");
    ASSERT_TRUE(first);

    for (int i = 0; i < 3; ++i) {
        DrawScene(platform->GetRenderer(), 150);
        platform->Present();
    }
    EXPECT_EQ(sdl.FramesDrawn(), drawn);
    EXPECT_EQ(sdl.FramesKept(), 3);
    const auto kept = Shot(*platform, "repeat_b_");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Width(), first->Width());
    // Sampling every seventh pixel both ways keeps the loop short. The match is exact, without
    // Near's tolerance, as a kept frame has to be the very same picture.
    for (int y = 0; y < 960; y += 7)
        for (int x = 0; x < 540; x += 7)
            ASSERT_EQ(kept->At(x, y), first->At(x, y)) << x << "," << y;

    // The hidden box moves: the picture is the same, but the calls differ, so it is drawn.
    DrawScene(platform->GetRenderer(), 160);
    platform->Present();
    EXPECT_EQ(sdl.FramesDrawn(), drawn + 1);
    // The box under the opaque sprite never shows; the background came from the folded fill.
    const auto moved = Shot(*platform, "repeat_c_");
    ASSERT_TRUE(moved);
    // (200, 160) lies inside the moved box, which now spans x 160 to 240 and y 120 to 200, so red
    // here would mean that it shows through.
    EXPECT_TRUE(Near(*moved, 200, 160, Color::Hex(0x2080e0)));
    EXPECT_TRUE(Near(*moved, 20, 20, Background));
}

TEST(SdlPlatform, AnImageWithoutASpriteUnderAnOpaqueOneAsksForNoArt)
{
    LogCapture log;
    auto platform = OpenWindow();
    ASSERT_TRUE(platform);
    Renderer& r = platform->GetRenderer();
    r.Clear(Color::Black());
    r.FillRect({0, 0, 540, 960}, Background);
    r.DrawImage("", {120, 120, 40, 40}, {1, 0, 0, 1}, {}, 0); // a plain rectangle, covered below
    r.DrawImage("square", {100, 100, 200, 200}, Color::White(), {}, 0);
    platform->Present();
    // Entries of every level are searched, and an empty log passes. The unnamed image spans 120 to
    // 160, wholly inside the sprite's 100 to 300, and its empty name must not be reported as art
    // that failed to load.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.Message.find("cannot be loaded"), std::string::npos) << entry.Message;
}
