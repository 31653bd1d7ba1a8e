#pragma once

#include "engine/Component.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace civic::engine {

/// The components one phase of the frame calls (those to start, to update, to late-update), in
/// execution order and then creation order. The host adds a component when it becomes active
/// and enabled and removes it when it stops being so, so a pass touches only the components it
/// calls.
///
/// The list may change while a pass walks it, as the frame's notices enable and disable
/// components: a component added ahead of the component being called is reached in the same
/// pass, one added behind it waits for the next pass, and a removed one is not reached. That is
/// the order a walk over every component in execution order would see.
class ComponentPhaseList {
public:
    /// `bit` is the component's list bit that marks membership of this list.
    explicit ComponentPhaseList(std::uint8_t bit) : _bit(bit) {}

    bool Contains(const Component& component) const { return (component._lists & _bit) != 0; }
    /// Does nothing when the component is in the list already.
    void Add(Component& component);
    /// Does nothing when the component is not in the list.
    void Remove(Component& component);
    /// Components in the list (not counting those a running pass has yet to let go of).
    std::size_t Size() const { return _entries.size() - _released; }

    /// Calls `call(component)` for every component in order, following changes made meanwhile.
    /// The pass reads nothing of a component but what `call` reads.
    template <class F>
    void Walk(F&& call)
    {
        WalkScope scope(*this);
        for (_cursor = 0; _cursor < static_cast<std::ptrdiff_t>(_entries.size()); ++_cursor)
            if (Component* component = _entries[static_cast<std::size_t>(_cursor)].Item)
                call(*component);
    }

private:
    /// Marks a pass and lets go of what it removed at its end, also when a call throws (a
    /// removed component may be destroyed after the pass).
    class WalkScope {
    public:
        explicit WalkScope(ComponentPhaseList& list) : _list(list) { _list._walking = true; }
        ~WalkScope()
        {
            _list._walking = false;
            _list.DropReleased();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        ComponentPhaseList& _list;
    };

    /// The sort key, kept beside the pointer so that finding a place reads no component.
    struct Entry {
        int Order;
        std::uint64_t Sequence;
        Component* Item; ///< null once let go of during a pass
    };

    std::size_t LowerBound(const Component& component) const;
    /// Closes the places of the components removed during a pass.
    void DropReleased();

    std::vector<Entry> _entries;
    std::uint8_t _bit;
    bool _walking = false;
    std::ptrdiff_t _cursor = 0; ///< the index being called while walking
    /// Removed while a pass walked the list: their entries stay, empty (so that nothing moves
    /// under the pass, and a pass that lets every component go costs no more than one that keeps
    /// them), until the pass ends.
    std::size_t _released = 0;
};

} // namespace civic::engine
