#pragma once

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace civic::game {

class CoinFlightUI;

/// Put on the coin text a slot spawns at each payout: when the text starts, it sends coins from
/// where it stands to the cash counter.
class PayoutCoinFlight : public engine::Component {
public:
    CoinFlightUI* Flight() const { return _flight.Get(); }
    void SetFlight(engine::Ref<CoinFlightUI> flight) { _flight = std::move(flight); }

protected:
    void Start() override;

private:
    engine::Ref<CoinFlightUI> _flight;
};

} // namespace civic::game
