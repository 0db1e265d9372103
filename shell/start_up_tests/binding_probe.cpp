// Provokes one binding failure or fatal error, named by the first argument, so that a test can
// watch the message box and the exit code from outside.
#include <windows.h>

#include <cstring>

#include "shell/dynamic_binding.h"

namespace {

constexpr int boundExitCode = 7;
constexpr int unknownCaseExitCode = 99;

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return unknownCaseExitCode;
    const char* which = argv[1];
    if (!std::strcmp(which, "checked-function")) bindChecked("user32", "NoSuchFunction");
    if (!std::strcmp(which, "checked-library")) bindChecked("nosuchlibrary", "CharUpperA");
    if (!std::strcmp(which, "checked-present")) return bindChecked("user32", "CharUpperA") ? boundExitCode : 0;
    if (!std::strcmp(which, "unchecked-missing")) {
        const bool bothNull = !bindUnchecked("user32", "NoSuchFunction") && !bindUnchecked("nosuchlibrary", "X");
        return bothNull ? boundExitCode : 0;
    }
    if (!std::strcmp(which, "settings-group")) {
        bindSettingsFileGroup();
        return settingsFileApi.GetPrivateProfileStringA ? boundExitCode : 0;
    }
    if (!std::strcmp(which, "fatal-library")) fatalRuntimeError(LibraryNotFound, "kernel32.dll");
    if (!std::strcmp(which, "fatal-function")) fatalRuntimeError(FunctionNotFound, "GetPrivateProfileIntA");
    if (!std::strcmp(which, "fatal-memory")) fatalRuntimeError(InsufficientMemory, nullptr);
    if (!std::strcmp(which, "fatal-index")) fatalRuntimeError(ArrayIndexError, nullptr);
    return unknownCaseExitCode;
}
