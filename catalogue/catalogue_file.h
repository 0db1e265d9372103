#pragma once
// Reading a category's data file from the program folder (Win32 file API).

#include <string>

#include "catalogue/catalogue.h"

// programFolder ends with a backslash, or is empty for the current directory.
std::string dataFilePath(const std::string& programFolder, Category category);

// Replaces the catalogue with the entries of the category's data file. A missing file is created
// empty and gives no entries, as does one that cannot be opened for reading.
void loadCatalogue(Catalogue& catalogue, const std::string& programFolder, Category category);
