#include "engine/ComponentPhaseList.hpp"

#include "engine/Component.hpp"

#include <algorithm>
#include <utility>

namespace civic::engine {

std::pair<int, std::uint64_t> ComponentPhaseList::KeyOf(const Component& component)
{
    return {component._executionOrder, component._sequence};
}

bool ComponentPhaseList::Contains(const Component& component) const { return (component._lists & _bit) != 0; }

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
    const std::size_t at = LowerBound(component);
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(at));
    // Removed at or before the one being called: the next one to call moved down by one.
    if (_walking && static_cast<std::ptrdiff_t>(at) <= _cursor)
        --_cursor;
}

} // namespace civic::engine
