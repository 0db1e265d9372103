/*
 * Recognises a placeholder name by its spelling alone, whatever function it belongs to.
 */
#include "data_pipeline/generator/ground/parameter_records.h"

#include <cctype>

namespace {

constexpr const char* placeholderPrefix = "param";

}  // namespace

bool isPlaceholderName(const std::string& name)
{
    const std::string prefix = placeholderPrefix;
    // A bare "param" fails here, so at least one digit has to follow.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    return true;
}
