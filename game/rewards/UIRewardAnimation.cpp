/*
 * Plays a paid reward as one timed sequence: coins fan out from the centre, fly to the cash
 * display and fade, while the label fades, the display counts up and a sound plays. BuildSequence
 * places each tween at a time measured from the start of the sequence, and
 * PlayRewardAnimationAsync waits for its end and then hides the group. Missing elements drop only
 * their own tweens.
 */
#include "game/rewards/UIRewardAnimation.hpp"

#include "engine/GameObject.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/tween/UiTweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/economy/NumberFormatter.hpp"
#include "game/hud/CurrencyItemUI.hpp"

namespace civic::game {

engine::Sequence UIRewardAnimation::BuildSequence(double startMoney, double addMoney, CurrencyItemUI* uiCoins)
{
    // This fade and the label's start on their own, outside the returned sequence. They last 0.3
    // s, so they are over long before the label fades out at 1.5 s.
    if (_elements.CoinsCanvasGroup)
        engine::DOFade(*_elements.CoinsCanvasGroup, 1, FadeInDuration);
    if (engine::Text* label = _elements.CoinsLabel.Get()) {
        label->SetText("+" + NumberFormatter::StringFormat(addMoney));
        engine::DOFade(*label, 1, FadeInDuration);
    }

    engine::Sequence sequence = engine::Tweens::CreateSequence();
    for (std::size_t i = 0; i < _elements.CoinsData.size(); ++i) {
        engine::Image* coin = _elements.CoinsData[i].Image.Get();
        if (!coin)
            continue;
        // Brings back a coin that an earlier run left faded to alpha 0.
        coin->SetColor(engine::Color::White());
        // Counts from 1, so the first coin fans out at 0.03 s, flies from 0.96 to 1.96 s and fades
        // from 1.66 to 2.06 s. A coin without an image is skipped but keeps its time slot, as the
        // order comes from the list index.
        const float order = static_cast<float>(i + 1);
        engine::RectTransform* rect = coin->GetRectTransform();
        if (rect) {
            rect->SetAnchoredPosition({0, 0});
            sequence.Insert(FanOutStep * order,
                            engine::DOAnchorPos(*rect, _elements.CoinsData[i].AnchoredPosition, FanOutDuration));
        }
        const float flyAt = FlyAt + FlyStep * order;
        if (uiCoins)
            sequence.Insert(flyAt, engine::DOMove(coin->GetTransform(), uiCoins->GetTransform().Position(), FlyDuration));
        sequence.Insert(flyAt + CoinFadeAfter, engine::DOFade(*coin, 0, CoinFadeDuration));
    }
    if (_elements.CoinsLabel)
        sequence.Insert(LabelFadeAt, engine::DOFade(*_elements.CoinsLabel, 0, LabelFadeDuration));
    // The count ends at startMoney + addMoney, so startMoney has to be the balance before the
    // reward.
    if (uiCoins)
        sequence.Insert(CountAt, uiCoins->GetSupplySequence(startMoney, startMoney + addMoney, CountDuration));
    // Copied into the callback, which so needs nothing from this component and tests the source
    // only when it fires.
    engine::Ref<engine::AudioSource> source = _elements.RewardSource;
    sequence.InsertCallback(SoundAt, [source] {
        if (source)
            source->Play();
    });
    sequence.SetLink(*this);
    return sequence;
}

engine::Task<> UIRewardAnimation::PlayRewardAnimationAsync(double startMoney, double addMoney,
                                                           engine::Ref<CurrencyItemUI> uiCoins)
{
    // Named: GCC 12 destroys non-trivial temporaries of a co_await expression twice.
    engine::TweenAwaiter ended = BuildSequence(startMoney, addMoney, uiCoins.Get()).AwaitCompletion();
    co_await ended;
    if (_elements.CoinsCanvasGroup)
        _elements.CoinsCanvasGroup->SetAlpha(0);
}

} // namespace civic::game
