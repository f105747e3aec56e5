#include "walk/Crash.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <unistd.h>
#include <vector>

extern char** environ;

// A crash: the process replaces itself with one that shrinks the steps of
// the session, replaying candidates in child processes.

namespace walk::crash {

namespace {

char self[4096];
char filter[] = "--gtest_filter=Walk.ShrinkCrash";
char* argv[] = {self, filter, nullptr};
std::vector<QByteArray> envStore;
std::vector<char*> envp;

extern "C" void OnFatalSignal(int sig)
{
    static const char text[] = "\n*** the walk crashed; shrinking the steps of its session ***\n";
    (void)!write(2, text, sizeof text - 1);
    // The signal is blocked while its handler runs, and a blocked mask
    // survives execve: unblock it, or the shrinker's replays could not crash.
    sigset_t fatal;
    sigemptyset(&fatal);
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaddset(&fatal, s);
    sigprocmask(SIG_UNBLOCK, &fatal, nullptr);
    execve(self, argv, envp.data());
    _exit(128 + sig);
}

}  // namespace

void Install(const QString& stepLog)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own report is worth more than a shrunk list.
    Q_UNUSED(stepLog);
    return;
#else
    const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
    qstrncpy(self, path.constData(), sizeof self);
    envStore.clear();
    for (char** e = environ; *e; ++e)
        if (qstrncmp(*e, "MIZAN_WALK_SHRINK=", 18) != 0)
            envStore.emplace_back(*e);
    envStore.push_back("MIZAN_WALK_SHRINK=" + QFile::encodeName(stepLog));
    envp.clear();
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, OnFatalSignal);
#endif
}

void Uninstall()
{
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, SIG_DFL);
}
}  // namespace walk::crash
