#pragma once

#include <QString>

// The account the benchmark's sshd lets in: the test user that scripts/test makes when its variables
// are set, else, for a benchmark run as root, an account of its own made for the run and removed
// after it. The tests' SshServer reads it from the same variables.
class BenchLoginUser
{
public:
    BenchLoginUser();
    ~BenchLoginUser();
    BenchLoginUser(const BenchLoginUser&) = delete;
    BenchLoginUser& operator=(const BenchLoginUser&) = delete;

    // Empty when there is an account to log in to; else why not.
    const QString& unavailableReason() const { return m_unavailableReason; }

private:
    QString m_madeUser;
    QString m_unavailableReason;
};
