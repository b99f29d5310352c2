#include "engine/platform/QuitSignals.h"

#include <signal.h>

#include <csignal>

namespace eng
{

namespace
{

volatile std::sig_atomic_t s_quitSignal = 0; // written only by the handler

extern "C" void OnQuitSignal(int signal) { s_quitSignal = signal; }

void Install(int signal)
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next one gets the default action, which ends the process.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

} // namespace

void InstallQuitSignals()
{
    struct sigaction current = {};
    if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) Install(SIGINT);
    Install(SIGTERM);
    // A closed terminal or a logged-out session: the game still ends with its quit save.
    Install(SIGHUP);
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

int QuitSignalReceived() { return s_quitSignal; }

std::string_view QuitSignalName(int signal)
{
    switch (signal)
    {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace eng
