#include "engine/ComponentPhaseList.hpp"

#include "engine/Component.hpp"

#include <algorithm>

namespace civic::engine {

std::size_t ComponentPhaseList::LowerBound(const Component& component) const
{
    const auto key = std::pair(component._executionOrder, component._sequence);
    auto at = std::lower_bound(_entries.begin(), _entries.end(), key, [](const Entry& entry, const auto& wanted) {
        return std::pair(entry.Order, entry.Sequence) < wanted;
    });
    return static_cast<std::size_t>(at - _entries.begin());
}

void ComponentPhaseList::Add(Component& component)
{
    if (Contains(component))
        return;
    component._lists |= _bit;
    const std::size_t at = LowerBound(component);
    // Let go of earlier in this pass: it takes its old place back (keys are unique).
    if (at < _entries.size() && _entries[at].Sequence == component._sequence
        && _entries[at].Order == component._executionOrder) {
        _entries[at].Item = &component;
        --_released;
        return;
    }
    _entries.insert(_entries.begin() + static_cast<std::ptrdiff_t>(at),
                    Entry{component._executionOrder, component._sequence, &component});
    // Inserted at or before the one being called: keep the cursor on that one.
    if (_walking && static_cast<std::ptrdiff_t>(at) <= _cursor)
        ++_cursor;
}

void ComponentPhaseList::Remove(Component& component)
{
    if (!Contains(component))
        return;
    component._lists &= static_cast<std::uint8_t>(~_bit);
    const std::size_t at = LowerBound(component);
    if (_walking) {
        _entries[at].Item = nullptr;
        ++_released;
        return;
    }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
}

void ComponentPhaseList::DropReleased()
{
    if (_released == 0 || _walking)
        return;
    std::erase_if(_entries, [](const Entry& entry) { return !entry.Item; });
    _released = 0;
}

} // namespace civic::engine
