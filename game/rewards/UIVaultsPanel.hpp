#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

#include <vector>

namespace civic::engine {
class GameObject;
class Text;
} // namespace civic::engine

namespace civic::game {

class UIVaultItem;

/// The vaults: the player's cards, cheapest to unlock first, each unlocked or levelled up with gems.
/// The component stays on an active object beside the pop-up (`Root`), which Show and Hide switch
/// on and off, so that it hears the inventory while the pop-up is closed: while open it lays the
/// cards out again on every change of the inventory, and whenever the inventory had to set a damaged
/// collection aside at load it shows the HUD button's alert, and the pop-up's notice line, until the
/// player has opened the vaults once.
class UIVaultsPanel : public engine::Component {
public:
    struct Elements {
        /// The pop-up.
        engine::Ref<engine::GameObject> Root;
        /// One per card the panel can show; items beyond the cards are hidden.
        std::vector<engine::Ref<UIVaultItem>> Items;
        /// Optional: the line that tells of a collection set aside.
        engine::Ref<engine::Text> NoticeLabel;
        /// Optional: the HUD button's alert, shown while such a notice waits.
        engine::Ref<engine::GameObject> Alert;
    };

    void SetElements(Elements elements) { _elements = std::move(elements); }
    const Elements& GetElements() const { return _elements; }

    bool IsOpen() const { return _isOpen; }
    void Show();
    void Hide();
    /// Sorts the cards by unlock price (equal prices keep the inventory's order) and shows card i on
    /// item i.
    void UpdateData();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnInventoryChanged();
    void ShowAlert();

    Elements _elements;
    bool _isOpen = false;
    bool _listening = false;
};

} // namespace civic::game
