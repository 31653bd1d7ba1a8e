#pragma once

#include "engine/Delegate.hpp"

#include <memory>
#include <string>

namespace civic::game {

class TaskData;

/// A task of this run: its progress towards the target, restored from the save and saved on every
/// step, and the two notices its row listens to. Pending → Completed (Complete: full amount,
/// observers told, then dropped) → Claimed (RewardPlayer: gems paid, saved as claimed, never
/// created again).
///
/// The kinds subscribe to the event bus when constructed and unsubscribe when completed through
/// Complete or destroyed. A task is a plain object owned through shared_ptr; it must not be moved
/// (the bus holds its address).
class TaskBase {
public:
    /// Restores the progress saved under the data's GUID; a saved count at or above the target
    /// starts the task completed with a full amount.
    explicit TaskBase(std::shared_ptr<const game::TaskData> taskData);
    virtual ~TaskBase() = default;
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    const std::string& Name() const { return _name; }
    int Reward() const { return _reward; }
    const std::string& RewardIcon() const { return _rewardIcon; }
    const game::TaskData* TaskData() const { return _taskData.get(); }
    int CurrentAmount() const { return _currentAmount; }
    /// Clamped to [0, MaxAmount].
    void SetCurrentAmount(int amount);
    int MaxAmount() const { return _maxAmount; }
    bool IsCompleted() const { return _isCompleted; }
    void SetIsCompleted(bool isCompleted) { _isCompleted = isCompleted; }
    bool HasTutorial() const { return _hasTutorial; }
    void SetHasTutorial(bool hasTutorial) { _hasTutorial = hasTutorial; }

    /// Raised once when the task completes; every handler of both lists is dropped right after.
    engine::Action<TaskBase&>& TaskCompleted() { return _taskCompleted; }
    /// Raised for each step that leaves an unfinished task short of its target.
    engine::Action<TaskBase&>& TaskProgressed() { return _taskProgressed; }

    /// Full amount, completed, TaskCompleted raised, then every handler dropped.
    virtual void Complete();
    /// Saves the amount; completes at the target, else (unless completed) raises TaskProgressed.
    virtual void ProcessNextStep();
    /// Saves the task as claimed; the kinds pay their gems first.
    virtual void RewardPlayer();
    /// Takes the player to where the task is done; the plain kind has nowhere to go.
    virtual void Go() {}

protected:
    /// One more of what the task counts, then the step.
    void Advance();

private:
    std::string _name;
    int _reward = 0;
    std::string _rewardIcon;
    std::shared_ptr<const game::TaskData> _taskData;
    engine::Action<TaskBase&> _taskCompleted;
    engine::Action<TaskBase&> _taskProgressed;
    int _currentAmount = 0;
    int _maxAmount = 0;
    bool _isCompleted = false;
    bool _hasTutorial = false;
};

} // namespace civic::game
