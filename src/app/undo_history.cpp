/*
 * Keeps undo and redo states in two deques. record pushes onto the undo deque, drops the oldest
 * state beyond kDepth and clears redo. undo and redo both go through step, which takes the newest
 * state from one deque and leaves the current state on the other.
 */
#include "app/undo_history.h"

namespace kelvara {

void UndoHistory::record(DocumentState before)
{
    m_undo.push_back(std::move(before));
    // For example, the 101st record drops the oldest state and leaves 100.
    if (m_undo.size() > kDepth)
        m_undo.pop_front();
    m_redo.clear();
}

std::optional<DocumentState> UndoHistory::undo(DocumentState current)
{
    return step(m_undo, m_redo, std::move(current));
}

std::optional<DocumentState> UndoHistory::redo(DocumentState current)
{
    return step(m_redo, m_undo, std::move(current));
}

void UndoHistory::changeEach(const std::function<void(DocumentState&)>& change)
{
    for (std::deque<DocumentState>* states : {&m_undo, &m_redo})
        for (DocumentState& state : *states)
            change(state);
}

std::optional<DocumentState> UndoHistory::step(std::deque<DocumentState>& from, std::deque<DocumentState>& to,
                                               DocumentState current)
{
    if (from.empty())
        return std::nullopt;
    DocumentState target = std::move(from.back());
    from.pop_back();
    // Moving one state across keeps the two deques' total unchanged, and record clears redo, so
    // together they never hold more than kDepth states.
    to.push_back(std::move(current));
    return target;
}

}  // namespace kelvara
