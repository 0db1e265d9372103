/*
 * Runs a program to its end with its standard output and error captured in one file, and reads or
 * writes whole files. runProgram blocks until the child exits and then returns the file's content
 * with the exit code.
 */
#include "data_pipeline/check/compiler_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

constexpr const char* localeVariables[] = {"LC_ALL=", "LANG=", "LANGUAGE="};

// LC_ALL=C keeps the compiler's messages in the untranslated form whose ": error: " compilerErrors
// searches for.
std::vector<std::string> cLocaleEnvironment()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        bool locale = false;
        for (const char* prefix : localeVariables) locale = locale || std::strncmp(*variable, prefix, std::strlen(prefix)) == 0;
        if (!locale) variables.emplace_back(*variable);
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

}  // namespace

CompilerRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder, const std::filesystem::path& outputFile)
{
    CompilerRun run;
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of texts, which must not change until the spawn is
    // done; the same holds for envp and environment.
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = cLocaleEnvironment();
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string output = outputFile.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Comes after the output file is opened, so a relative outputFile is resolved against the
    // caller's folder, as in readWholeFile below.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        // posix_spawnp returns the error number itself; exitCode keeps its initial value here.
        run.output = program + ": cannot be started: " + std::strerror(started);
        return run;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal has no exit code, and the initial value stays.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.output = readWholeFile(outputFile);
    return run;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool writeWholeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}
