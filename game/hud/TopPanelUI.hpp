#pragma once

#include "engine/Component.hpp"
#include "engine/Delegate.hpp"
#include "engine/Ref.hpp"

namespace civic::game {

class CurrencyItemUI;

/// The top bar of the gameplay screen: cash, gems and stars as abbreviated amounts, refreshed on
/// every wallet change. Stars show in two counters (the top bar's and the scene-upgrades one),
/// always with the same text.
///
/// From the scene's start until it is destroyed it listens to the three wallets.
class TopPanelUI : public engine::Component {
public:
    // Scene data; any may be missing.
    CurrencyItemUI* CashItemUI() const { return _cashItemUI.Get(); }
    void SetCashItemUI(engine::Ref<CurrencyItemUI> item) { _cashItemUI = std::move(item); }
    CurrencyItemUI* StarsItemUI() const { return _starsItemUI.Get(); }
    void SetStarsItemUI(engine::Ref<CurrencyItemUI> item) { _starsItemUI = std::move(item); }
    CurrencyItemUI* SceneStarsItemUI() const { return _sceneStarsItemUI.Get(); }
    void SetSceneStarsItemUI(engine::Ref<CurrencyItemUI> item) { _sceneStarsItemUI = std::move(item); }
    CurrencyItemUI* GemsItemUI() const { return _gemsItemUI.Get(); }
    void SetGemsItemUI(engine::Ref<CurrencyItemUI> item) { _gemsItemUI = std::move(item); }

    /// Shows the wallets' amounts again, as after a change of the number notation.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnCashAmountChanged(double amount);
    void OnGemsAmountChanged(double amount);
    void OnStarsAmountChanged(double amount);
    engine::Delegate<void(double)> CashHandler() { return {this, &TopPanelUI::OnCashAmountChanged}; }
    engine::Delegate<void(double)> GemsHandler() { return {this, &TopPanelUI::OnGemsAmountChanged}; }
    engine::Delegate<void(double)> StarsHandler() { return {this, &TopPanelUI::OnStarsAmountChanged}; }

    engine::Ref<CurrencyItemUI> _cashItemUI;
    engine::Ref<CurrencyItemUI> _starsItemUI;
    engine::Ref<CurrencyItemUI> _sceneStarsItemUI;
    engine::Ref<CurrencyItemUI> _gemsItemUI;
    bool _isListening = false;
};

} // namespace civic::game
