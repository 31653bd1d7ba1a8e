#pragma once

#include "game/cards/FractionConfig.hpp"
#include "game/stations/StarDataContainer.hpp"
#include "game/stations/StationBalanceData.hpp"
#include "game/stations/StationBalanceDataTransformed.hpp"
#include "kit/UniqueDataAsset.hpp"

#include <memory>
#include <vector>

namespace civic::game {

/// The design data of one station place: its fraction, levels, balance and stars. Its GUID keys the
/// station's saved progress (and its zone's unlock flag), so it must never change once shipped.
class StationData : public kit::UniqueDataAsset {
public:
    using StarDataContainer = game::StarDataContainer;

    struct Fields {
        std::shared_ptr<const game::FractionConfig> FractionConfig;
        int MaxLevel = 1;
        /// One entry per star, in the order the stars are earned.
        std::vector<StarDataContainer> StarsData;
        /// Bought stations divide the problem intervals by it; kept ≥ 1 by Validate.
        float ProblemAppearCoefficient = 1;
        game::StationBalanceData StationBalanceData;
        /// Tells apart stations of one fraction; kept ≥ 1 by Validate.
        int StationIndex = 1;
    };

    StationData(kit::GUID guid, Fields fields);

    const std::shared_ptr<const game::FractionConfig>& FractionConfig() const { return _fractionConfig; }
    int MaxLevel() const { return _maxLevel; }
    const std::vector<StarDataContainer>& StarsData() const { return _starsData; }
    int StarsCount() const { return static_cast<int>(_starsData.size()); }
    float ProblemAppearCoefficient() const { return _problemAppearCoefficient; }
    game::StationBalanceData StationBalanceData() const { return _stationBalanceData; }
    int StationIndex() const { return _stationIndex; }
    /// The balance amounts abbreviated, as of the last Validate.
    const StationBalanceDataTransformed& Test() const { return _test; }

    /// `MaxLevel` ÷ `StarsCount` in whole numbers; 0 without stars. Star k (from 1) is earned at
    /// level k × LevelsPerStar, so with more stars than levels every star counts from the start.
    int LevelsPerStar() const;
    /// How many stars a station at `level` has earned.
    int StarsEarnedAtLevel(int level) const;
    /// The star multiplier after one more x2Revenue reward: 1 becomes 2, otherwise it grows by 2
    /// (1 → 2 → 4 → 6 …).
    static float RaisedRevenueMultiplier(float multiplier);
    /// The revenue per job at `level` of a station that has earned that level's stars on the way up.
    double RevenueAtLevel(int level) const;

    /// The repairs the authoring tools make whenever the asset changes: index and coefficient raised
    /// to at least 1, the abbreviated amounts refreshed, every reward count of 0 or less set to 1.
    void Validate();

private:
    std::shared_ptr<const game::FractionConfig> _fractionConfig;
    int _maxLevel = 1;
    std::vector<StarDataContainer> _starsData;
    float _problemAppearCoefficient = 1;
    game::StationBalanceData _stationBalanceData;
    StationBalanceDataTransformed _test;
    int _stationIndex = 1;
};

} // namespace civic::game
