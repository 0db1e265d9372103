/*
 * Finds the character a caption marks and recognises rich edit classes by prefix, ignoring ASCII
 * letter case.
 */
#include "controls/navigation/navigation_text.h"

#include "common/ascii_upper.h"

#include <cstddef>

namespace {

constexpr char mnemonicMarker = '&';
constexpr std::string_view richEditPrefix = "RICHEDIT";

}  // namespace

char captionMnemonic(std::string_view caption)
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != mnemonicMarker) continue;
        if (caption[i + 1] != mnemonicMarker) return asciiUpper(caption[i + 1]);
        // Skips both halves of a doubled marker: "A&&B&C" gives 'C'. A single "&" at the end marks
        // nothing.
        ++i;
    }
    return 0;
}

bool isRichEditClass(std::string_view className)
{
    if (className.size() < richEditPrefix.size()) return false;
    for (std::size_t i = 0; i < richEditPrefix.size(); ++i) {
        if (asciiUpper(className[i]) != richEditPrefix[i]) return false;
    }
    return true;
}
