#include "copylist/copylist.h"

void addCurrentEntry() {}
void addItem(std::string_view, std::string_view) {}
void removeSelected() {}
void clearCopylist() {}
void copyToClipboard() {}
