#pragma once

#include "engine/Component.hpp"
#include "engine/Coroutine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/tween/Sequence.hpp"

#include <vector>

namespace civic::engine {
class AudioSource;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace civic::engine

namespace civic::game {

class CurrencyItemUI;

/// The coin spray of a paid reward: coins fan out, fly to the cash display and fade while the display
/// counts up by the amount. It pays nothing itself; the caller has paid (and saved) before it starts.
class UIRewardAnimation : public engine::Component {
public:
    static constexpr float FadeInDuration = 0.3f;
    static constexpr float FanOutStep = 0.03f;
    static constexpr float FanOutDuration = 0.2f;
    static constexpr float LabelFadeAt = 1.5f;
    static constexpr float LabelFadeDuration = 0.3f;
    static constexpr float FlyAt = 0.9f;
    static constexpr float FlyStep = 0.06f;
    static constexpr float FlyDuration = 1.0f;
    static constexpr float CoinFadeAfter = 0.7f;
    static constexpr float CoinFadeDuration = 0.4f;
    static constexpr float CountAt = 1.9f;
    static constexpr float CountDuration = 1.0f;
    static constexpr float SoundAt = 2.0f;

    struct ImageData {
        engine::Ref<engine::Image> Image;
        /// Where the coin fans out to.
        engine::Vec2 AnchoredPosition;
    };

    struct Elements {
        std::vector<ImageData> CoinsData;
        engine::Ref<engine::RectTransform> CoinsRect;
        engine::Ref<engine::Text> CoinsLabel;
        engine::Ref<engine::CanvasGroup> CoinsCanvasGroup;
        /// Optional.
        engine::Ref<engine::AudioSource> RewardSource;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }

    /// The whole sequence, built and started (for tests of its timing); the caller awaits it.
    engine::Sequence BuildSequence(double startMoney, double addMoney, CurrencyItemUI* uiCoins);
    /// Plays the spray and resumes when it has ended, with the coins hidden again.
    engine::Task<> PlayRewardAnimationAsync(double startMoney, double addMoney, engine::Ref<CurrencyItemUI> uiCoins);

private:
    Elements _elements;
};

} // namespace civic::game
