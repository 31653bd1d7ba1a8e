#include "support/TestApp.hpp"

#include "engine/Application.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

using namespace civic;
using engine::Color;
using engine::Ease;
using engine::Vec2;

class UiTweens : public test::AppTest {
protected:
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            App().Step(0.125f);
    }
    engine::GameObject& Element(const char* name)
    {
        return App().CreateGameObjectWith<engine::RectTransform>(name);
    }
};

TEST_F(UiTweens, FadesAndColoursReachTheirEnds)
{
    auto& panel = Element("panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& image = Element("image").AddComponent<engine::Image>();
    image.SetColor({1, 0.5f, 0, 1});
    auto& text = Element("text").AddComponent<engine::Text>();
    engine::DOFade(group, 0, 0.5f).SetEase(Ease::Linear);
    engine::DOFade(image, 0.25f, 0.5f).SetEase(Ease::Linear);
    engine::DOColor(text, Color{0, 0, 1, 0.5f}, 0.5f).SetEase(Ease::Linear);
    Run(2);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
    EXPECT_EQ(image.GetColor(), (Color{1, 0.5f, 0, 0.625f})) << "a fade leaves the colour channels alone";
    EXPECT_EQ(text.GetColor(), (Color{0.5f, 0.5f, 1, 0.75f}));
    Run(2);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_EQ(image.GetColor().a, 0.25f);
    EXPECT_EQ(text.GetColor(), (Color{0, 0, 1, 0.5f}));
}

TEST_F(UiTweens, AnchoredPositionMoves)
{
    auto& rect = *Element("coin").GetTransformAs<engine::RectTransform>();
    rect.SetAnchoredPosition({10, 20});
    engine::DOAnchorPos(rect, {30, -20}, 0.5f).SetEase(Ease::Linear);
    Run(2);
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{20, 0}));
    Run(2);
    EXPECT_EQ(rect.AnchoredPosition(), (Vec2{30, -20}));
}

TEST_F(UiTweens, FadeDiesWithItsGroup)
{
    auto& panel = Element("panel");
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    bool killed = false;
    engine::Tween fade = engine::DOFade(group, 0, 1).OnKill([&] { killed = true; });
    EXPECT_TRUE(engine::Tweens::IsTweening(group));
    Run(2);
    App().Destroy(&panel);
    Run(2);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(fade.IsActive());
}
