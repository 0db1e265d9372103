#pragma once
// The program's error messages: an ownerless box captioned "KivDAZIvudaz", one OK button, no icon,
// brought to the foreground.

#include <string>

constexpr const char* programMessageCaption = "KivDAZIvudaz";

void showProgramMessage(const std::string& text);
