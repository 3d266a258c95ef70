#pragma once

#include <QString>
#include <atomic>

// A person's request to stop the outside transfers of one thread. The runner of a long call gives
// the worker thread it starts a flag; HttpClient asks for it while data flow and while it waits for
// them, and ends the transfer once it is set, so a stopped call never waits for the server.
class KvnTransferCancel {
public:
    // The flag of the current thread for the life of the scope (scopes nest).
    class Scope {
    public:
        explicit Scope(const std::atomic_bool& flag);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const std::atomic_bool* m_previous;
    };

    // Whether the transfers of the current thread are to stop.
    static bool Requested();
    // What a call stopped this way ends with.
    static QString Message();
};
