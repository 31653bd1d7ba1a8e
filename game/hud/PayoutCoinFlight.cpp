#include "game/hud/PayoutCoinFlight.hpp"

#include "engine/Transform.hpp"
#include "game/hud/CoinFlightUI.hpp"

namespace civic::game {

void PayoutCoinFlight::Start()
{
    if (CoinFlightUI* flight = _flight.Get())
        flight->SendFrom(GetTransform().Position());
}

} // namespace civic::game
