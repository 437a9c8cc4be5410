#include "plugin/WebPageOpener.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "base/WideText.h"
#else
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vantrel::plugin {

#ifdef _WIN32

void SystemWebPageOpener::Open(const std::string& address) {
    const std::wstring wideAddress = base::WideFromUtf8(address);
    ShellExecuteW(nullptr, L"open", wideAddress.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

#else

void SystemWebPageOpener::Open(const std::string& address) {
    // A fixed argument vector, never a shell: the address is one argument whatever it holds.
    std::string program = "xdg-open";
    std::string argument = address;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    // Fork twice so that the browser's launcher belongs to init: the host neither waits for it nor is
    // left with a child to reap. Only the short-lived middle process is waited for.
    const pid_t middle = fork();
    if (middle == 0) {
        if (fork() == 0) {
            execvp(arguments[0], arguments);
            _exit(127);
        }
        _exit(0);
    }
    if (middle > 0) {
        int status = 0;
        waitpid(middle, &status, 0);
    }
}

#endif

}  // namespace vantrel::plugin
