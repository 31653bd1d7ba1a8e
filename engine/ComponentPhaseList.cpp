#include "engine/ComponentPhaseList.hpp"

#include "engine/Component.hpp"

#include <algorithm>

namespace civic::engine {

std::pair<int, std::uint64_t> ComponentPhaseList::KeyOf(const Component& component)
{
    return {component._executionOrder, component._sequence};
}

std::size_t ComponentPhaseList::LowerBound(const Component& component) const
{
    auto at = std::lower_bound(_items.begin(), _items.end(), KeyOf(component),
                               [](const Component* item, const auto& wanted) { return KeyOf(*item) < wanted; });
    return static_cast<std::size_t>(at - _items.begin());
}

void ComponentPhaseList::Add(Component& component)
{
    if (Contains(component))
        return;
    component._lists |= _bit;
    const std::size_t at = LowerBound(component);
    // Let go of earlier in this pass: it takes its old place back (keys are unique).
    if (at < _items.size() && _items[at] == &component) {
        --_released;
        return;
    }
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(at), &component);
    // Inserted at or before the one being called: keep the cursor on that one.
    if (_walking && static_cast<std::ptrdiff_t>(at) <= _cursor)
        ++_cursor;
}

void ComponentPhaseList::Remove(Component& component)
{
    if (!Contains(component))
        return;
    component._lists &= static_cast<std::uint8_t>(~_bit);
    if (_walking) {
        ++_released;
        return;
    }
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(LowerBound(component)));
}

void ComponentPhaseList::DropReleased()
{
    if (_released == 0 || _walking)
        return;
    std::erase_if(_items, [this](const Component* item) { return !Contains(*item); });
    _released = 0;
}

} // namespace civic::engine
