#pragma once

#include <QString>
#include <stdexcept>

// The error a user sees: it carries the Polish message shown by the program-wide handler.
class EKvnError : public std::runtime_error {
public:
    explicit EKvnError(const QString& message);
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// The silent abort after a question answered "no": handlers end the step and show nothing.
class EKvnAbort : public std::exception {
public:
    const char* what() const noexcept override { return "abort"; }
};
