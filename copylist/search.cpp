#include "copylist/search.h"

void openSearch() {}
void runSearch() {}
void addSelectedResult() {}
