#pragma once
// One running copy per machine. The lock is an abstract local socket name:
// the system releases it when its holder ends, however it ends, so no stale
// lock can keep the program from starting. The name follows the folder it
// is given (the temporary folder by default), so tests and checks can run
// copies side by side with a TMPDIR of their own.

#include <QString>

namespace app {

class InstanceLock {
public:
    enum class State { Taken, HeldByAnotherCopy, Failed };

    explicit InstanceLock(QString name, QString folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State take();
    // Why taking it failed (State::Failed), in the system's words.
    const QString& failure() const { return failure_; }

private:
    QString address_;
    int socket_ = -1;
    QString failure_;
};

} // namespace app
