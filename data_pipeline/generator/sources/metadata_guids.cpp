/*
 * Gathers GUIDs from two sources into one kind of record: the lines of the interface list, and
 * those string constants whose text happens to be a GUID. Both go through registryGuidText, so
 * their values can be compared as plain text whatever case or braces the source used.
 */
#include "data_pipeline/generator/sources/metadata_guids.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "data_pipeline/generator/ground/text_fields.h"

const char* const metadataGuidsFileName = "guids.txt";

namespace {

constexpr std::size_t bareLength = 36;                // 8-4-4-4-12
constexpr std::size_t dashAt[] = {8, 13, 18, 23};
constexpr std::size_t guidFields = 3;

}  // namespace

std::optional<std::string> registryGuidText(const std::string& text)
{
    std::string bare = text;
    // 38 characters with both braces become the 36 between them; a lone brace fails the length
    // check that follows.
    if (bare.size() == bareLength + 2 && bare.front() == '{' && bare.back() == '}') bare = bare.substr(1, bareLength);
    if (bare.size() != bareLength) return std::nullopt;
    std::string upper = "{";
    for (std::size_t i = 0; i < bare.size(); ++i) {
        const char c = bare[i];
        const bool dash = std::find(std::begin(dashAt), std::end(dashAt), i) != std::end(dashAt);
        // The position decides the test: a dash at 8, 13, 18 and 23, a hex digit elsewhere.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper + "}";
}

std::vector<MetadataGuid> parseInterfaceGuids(const std::string& text, int& unreadLines)
{
    std::vector<MetadataGuid> guids;
    forEachTextLine(text, [&](const std::string& line) {
        if (line.empty()) return;
        const std::vector<std::string> fields = splitFields(line, '|');
        const std::optional<std::string> value = fields.size() == guidFields ? registryGuidText(fields[1]) : std::nullopt;
        if (!value || fields[0].empty()) {
            // The counter is only added to, so the caller sets its start value. Empty lines return
            // earlier and do not count.
            ++unreadLines;
            return;
        }
        guids.push_back({fields[0], *value, fields[2]});
    });
    return guids;
}

std::vector<MetadataGuid> metadataGuidConstants(const MetadataValues& metadata)
{
    std::vector<MetadataGuid> guids;
    for (const auto& [name, values] : metadata.constants) {
        for (const MetadataConstant& constant : values) {
            const std::optional<std::string> text = metadataText(constant);
            if (!text) continue;
            // Most text need not be a GUID, so a failed conversion is passed over without being
            // counted.
            if (const std::optional<std::string> value = registryGuidText(*text)) guids.push_back({name, *value, constant.api});
        }
    }
    return guids;
}
