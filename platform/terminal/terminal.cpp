// Running a program in the terminal: refusing without one, and giving the terminal back on
// every way out (return, end of input, exceptions, signals, crashes).
#include "platform/terminal/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace platform {

namespace {

// What a signal handler needs to give the terminal back without ncurses: the bytes that reset
// it and the line settings it had before the program took it over. A signal handler can reach
// nothing else, so this is the one record of the process that lives outside the program.
struct SavedTerminal {
    int outFd = -1;  // where the reset bytes go
    int ttyFd = -1;  // whose line settings were saved
    termios settings{};
    bool haveSettings = false;
    char reset[512] = {};
    size_t resetLength = 0;
};

SavedTerminal g_saved;
alignas(16) char g_signalStack[64 * 1024];

// Ctrl-C and Ctrl-\ reach the program as SIGINT and SIGQUIT; both must give the terminal back.
const int kEndSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* programName() {
#ifdef __GLIBC__
    return program_invocation_short_name;
#else
    return "kv2";
#endif
}

// Writes the reset bytes and restores the line settings; safe inside a signal handler.
void restoreTerminalRaw() {
    size_t done = 0;
    while (done < g_saved.resetLength) {
        ssize_t n = ::write(g_saved.outFd, g_saved.reset + done, g_saved.resetLength - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (g_saved.haveSettings) ::tcsetattr(g_saved.ttyFd, TCSANOW, &g_saved.settings);
}

// Gives the terminal back, then lets the signal do what it does by default (end the program
// with the status the shell expects, or the crash with its core dump).
void onSignal(int sig) {
    int savedErrno = errno;
    restoreTerminalRaw();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(sig);
    errno = savedErrno;
}

void installHandlers(int outFd, const std::string& reset) {
    g_saved.outFd = outFd;
    g_saved.resetLength = std::min(reset.size(), sizeof g_saved.reset);
    std::memcpy(g_saved.reset, reset.data(), g_saved.resetLength);

    // A stack of its own, so that a crash by stack overflow still gives the terminal back.
    stack_t ss{};
    ss.ss_sp = g_signalStack;
    ss.ss_size = sizeof g_signalStack;
    ::sigaltstack(&ss, nullptr);

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    for (int s : kEndSignals) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = SA_ONSTACK;
    for (int s : kEndSignals) ::sigaction(s, &sa, nullptr);
    for (int s : kFatalSignals) ::sigaction(s, &sa, nullptr);
}

void removeHandlers() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s : kEndSignals) ::sigaction(s, &dfl, nullptr);
    for (int s : kFatalSignals) ::sigaction(s, &dfl, nullptr);
    g_saved.resetLength = 0;
}

}  // namespace

int runInTerminal(const std::function<void(Console&)>& program) {
    if (!::isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "%s: standard input is not a terminal\n", programName());
        return 1;
    }
    if (!::isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: standard output is not a terminal\n", programName());
        return 1;
    }
    prepareUnicodeLocale();
    g_saved.ttyFd = STDIN_FILENO;
    g_saved.haveSettings = ::tcgetattr(STDIN_FILENO, &g_saved.settings) == 0;

    int status = 0;
    std::string error;
    try {
        TerminalFrontend frontend(stdin, stdout);
        installHandlers(STDOUT_FILENO, frontend.resetSequence());
        Console con(frontend);
        try {
            program(con);
        } catch (const InputClosed&) {
            // End of input (the terminal went away): a clean end.
        } catch (const std::exception& e) {
            error = e.what();
            status = 1;
        } catch (...) {
            error = "unexpected error";
            status = 1;
        }
    } catch (const std::exception& e) {
        error = e.what();
        status = 1;
    }
    // The frontend has given the terminal back by now; the message goes to the normal screen.
    removeHandlers();
    if (g_saved.haveSettings) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved.settings);
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", programName(), error.c_str());
    return status;
}

}  // namespace platform
