#pragma once

#include "kit/UniqueDataAsset.hpp"

#include <memory>
#include <string>

namespace civic::game {

class TaskBase;

/// One goal of the task chain as authored: its title, gem reward and target. Its GUID keys the saved
/// progress and the claimed flag, so it must never change once shipped.
///
/// Data are shared: GetRuntimeTask hands the run-time task a share of its data, so a data asset
/// must be owned by a shared_ptr (the content loader makes every one so).
class TaskData : public kit::UniqueDataAsset, public std::enable_shared_from_this<TaskData> {
public:
    struct Fields {
        std::string Name{};
        int Reward = 0;
        /// The picture beside the reward.
        std::string RewardIcon{};
        /// The target count; for an upgrade task the target station level.
        int MaxAmount = 1;
        /// An unfinished task offers "Go" instead of a claim that cannot be pressed.
        bool HasTutorial = false;
        /// Which station of the fraction "Go" leads to.
        int StationIndex = 1;
    };

    TaskData(kit::GUID guid, Fields fields);
    ~TaskData() override = default;

    const std::string& Name() const { return _name; }
    int Reward() const { return _reward; }
    const std::string& RewardIcon() const { return _rewardIcon; }
    int MaxAmount() const { return _maxAmount; }
    bool HasTutorial() const { return _hasTutorial; }
    int StationIndex() const { return _stationIndex; }

    /// A fresh run-time task for this data, restored from the save and listening to what advances
    /// it. The plain kind never advances.
    virtual std::shared_ptr<TaskBase> GetRuntimeTask() const;

private:
    std::string _name;
    int _reward = 0;
    std::string _rewardIcon;
    int _maxAmount = 1;
    bool _hasTutorial = false;
    int _stationIndex = 1;
};

} // namespace civic::game
