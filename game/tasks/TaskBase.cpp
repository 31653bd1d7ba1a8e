#include "game/tasks/TaskBase.hpp"

#include "game/save/SaveManager.hpp"
#include "game/tasks/TaskData.hpp"

#include <algorithm>
#include <utility>

namespace civic::game {

TaskBase::TaskBase(std::shared_ptr<const game::TaskData> taskData) : _taskData(std::move(taskData))
{
    if (!_taskData)
        return;
    _name = _taskData->Name();
    _reward = _taskData->Reward();
    _rewardIcon = _taskData->RewardIcon();
    _maxAmount = _taskData->MaxAmount();
    _hasTutorial = _taskData->HasTutorial();
    const int progress = SaveManager::GetTaskProgress(*_taskData);
    if (progress >= _maxAmount) {
        _isCompleted = true;
        _currentAmount = _maxAmount;
    } else {
        _currentAmount = progress;
    }
}

void TaskBase::SetCurrentAmount(int amount) { _currentAmount = std::clamp(amount, 0, std::max(0, _maxAmount)); }

void TaskBase::Complete()
{
    _isCompleted = true;
    _currentAmount = _maxAmount;
    _taskCompleted.Invoke(*this);
    _taskCompleted.Clear();
    _taskProgressed.Clear();
}

void TaskBase::ProcessNextStep()
{
    if (_taskData)
        SaveManager::SaveTaskProgress(*_taskData, _currentAmount);
    if (_currentAmount >= _maxAmount)
        Complete();
    else if (!_isCompleted)
        _taskProgressed.Invoke(*this);
}

void TaskBase::RewardPlayer()
{
    if (_taskData)
        SaveManager::SaveTaskCompleted(*_taskData);
}

void TaskBase::Advance()
{
    SetCurrentAmount(_currentAmount + 1);
    ProcessNextStep();
}

} // namespace civic::game
