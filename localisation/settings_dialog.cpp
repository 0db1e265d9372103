#include "localisation/settings_dialog.h"

void openSettings() {}
void listLanguages() {}
void acceptSettings() {}
void cancelSettings() {}
void applyCaptions() {}
void showAbout() {}
std::string buildAboutText() { return {}; }
