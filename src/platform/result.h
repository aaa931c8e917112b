#pragma once

#include <string>
#include <utility>
#include <variant>

namespace kelvara {

// Why a file could not be read: the file, the line (0 when no line applies) and a short reason.
struct LoadError {
    std::string file;
    int line = 0;
    std::string reason;

    // "file:line: reason", or "file: reason" without a line, as text to show: the file name and the
    // reason (which may quote a field of the file) each as displayText shows them.
    [[nodiscard]] std::string describe() const;
};

// A value or the error that prevented it; readers return these instead of throwing.
template <class T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(LoadError error) : m_state(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() { return std::get<T>(m_state); }
    [[nodiscard]] const T& value() const { return std::get<T>(m_state); }
    [[nodiscard]] const LoadError& error() const { return std::get<LoadError>(m_state); }

private:
    std::variant<T, LoadError> m_state;
};

}  // namespace kelvara
