/*
 * Folds names byte by byte and splits text at a separator, keeping empty fields.
 */
#include "data_pipeline/generator/ground/text_fields.h"

#include "common/ascii_upper.h"

std::string caselessName(std::string name)
{
    for (char& c : name) c = asciiUpper(c);
    return name;
}

std::vector<std::string> splitFields(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) parts.push_back(text.substr(start, end - start));
    // Runs for an empty text too, so the result has at least one part.
    parts.push_back(text.substr(start));
    return parts;
}
