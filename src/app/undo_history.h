#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "app/workspace.h"

namespace kelvara {

// Edit ▸ Undo and Redo: the document as it was before each change the user made, and the states
// undone since. Each state is a copy of the workspace (cheap: what is large is shared).
class UndoHistory {
public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t kDepth = 100;

    // The document before a change; what was undone can no longer be redone.
    void record(Workspace before);
    // The state to go back to, taking the current one for Redo; nothing when there is none.
    [[nodiscard]] std::optional<Workspace> undo(Workspace current);
    // The state undone last, taking the current one for Undo; nothing when there is none.
    [[nodiscard]] std::optional<Workspace> redo(Workspace current);
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }

private:
    // Takes the last state of `from`, leaving the current one on `to`.
    [[nodiscard]] static std::optional<Workspace> step(std::deque<Workspace>& from, std::deque<Workspace>& to,
                                                       Workspace current);

    std::deque<Workspace> m_undo;
    std::deque<Workspace> m_redo;
};

}  // namespace kelvara
