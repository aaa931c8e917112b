#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "app/document_state.h"

namespace kelvara {

// Edit ▸ Undo and Redo: the document as it was before each change the user made, and the states
// undone since. Each state is a copy of the document (cheap: what is large is shared).
class UndoHistory {
public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t kDepth = 100;

    // The document before a change; what was undone can no longer be redone.
    void record(DocumentState before);
    // The state to go back to, taking the current one for Redo; nothing when there is none.
    [[nodiscard]] std::optional<DocumentState> undo(DocumentState current);
    // The state undone last, taking the current one for Undo; nothing when there is none.
    [[nodiscard]] std::optional<DocumentState> redo(DocumentState current);
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    // Changes every state kept, for what holds across the history (a save marks the states of
    // the saved document).
    void changeEach(const std::function<void(DocumentState&)>& change);

private:
    // Takes the last state of `from`, leaving the current one on `to`.
    [[nodiscard]] static std::optional<DocumentState> step(std::deque<DocumentState>& from,
                                                           std::deque<DocumentState>& to, DocumentState current);

    std::deque<DocumentState> m_undo;
    std::deque<DocumentState> m_redo;
};

}  // namespace kelvara
