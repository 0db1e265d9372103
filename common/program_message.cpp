/*
 * Shows the text in a modal box and returns once the user dismisses it.
 */
#include "common/program_message.h"

#include <windows.h>

void showProgramMessage(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), programMessageCaption, MB_SETFOREGROUND);
}
