#include "app/undo_history.h"

namespace kelvara {

void UndoHistory::record(Workspace before)
{
    m_undo.push_back(std::move(before));
    if (m_undo.size() > kDepth)
        m_undo.pop_front();
    m_redo.clear();
}

std::optional<Workspace> UndoHistory::undo(Workspace current)
{
    return step(m_undo, m_redo, std::move(current));
}

std::optional<Workspace> UndoHistory::redo(Workspace current)
{
    return step(m_redo, m_undo, std::move(current));
}

std::optional<Workspace> UndoHistory::step(std::deque<Workspace>& from, std::deque<Workspace>& to, Workspace current)
{
    if (from.empty())
        return std::nullopt;
    Workspace target = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(current));
    return target;
}

}  // namespace kelvara
