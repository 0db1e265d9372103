/*
 * Hands the whole process to runProgram and ignores the WinMain arguments.
 */
#include <windows.h>

#include "shell/window_start_up.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    runProgram();
}
