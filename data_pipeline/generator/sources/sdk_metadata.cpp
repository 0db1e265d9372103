#include "data_pipeline/generator/sources/sdk_metadata.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "data_pipeline/generator/ground/text_fields.h"

const char* const sdkFunctionsFileName = "functions.txt";

namespace {

constexpr char fieldSeparator = '|';
constexpr char parameterSeparator = ';';
constexpr char partSeparator = ':';
constexpr char slotSeparator = ' ';
constexpr char codeSeparator = '.';
constexpr std::size_t functionFieldCount = 5;
constexpr std::size_t parameterPartCount = 3;

bool parseParameter(const std::string& text, SdkParameter& parameter)
{
    const std::vector<std::string> parts = splitFields(text, partSeparator);
    if (parts.size() != parameterPartCount || parts[0].empty() || parts[2].empty()) return false;
    parameter.name = parts[0];
    parameter.typeText = parts[1];
    for (const std::string& slot : splitFields(parts[2], slotSeparator)) {
        const std::size_t dot = slot.rfind(codeSeparator);
        if (dot == std::string::npos || dot + 1 == slot.size()) return false;
        parameter.slots.push_back({slot.substr(0, dot), slot.substr(dot + 1)});
    }
    return true;
}

bool parseFunction(const std::string& line, SdkFunction& function)
{
    const std::vector<std::string> fields = splitFields(line, fieldSeparator);
    if (fields.size() != functionFieldCount || fields[0].empty() || fields[1].empty()) return false;
    function.name = fields[0];
    function.library = fields[1];
    function.api = fields[2];
    char* end = nullptr;
    function.byteCount = static_cast<std::int32_t>(std::strtol(fields[3].c_str(), &end, 10));
    if (fields[3].empty() || *end) return false;
    if (fields[4].empty()) return true;
    for (const std::string& text : splitFields(fields[4], parameterSeparator)) {
        SdkParameter parameter;
        if (!parseParameter(text, parameter)) return false;
        function.parameters.push_back(std::move(parameter));
    }
    return true;
}

}  // namespace

std::vector<SdkFunction> parseSdkFunctions(const std::string& text, int& unreadLines)
{
    std::vector<SdkFunction> functions;
    unreadLines = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        SdkFunction function;
        if (parseFunction(line, function)) {
            functions.push_back(std::move(function));
        } else {
            ++unreadLines;
        }
    }
    return functions;
}

SourceDefinitions sdkSourceDefinitions(const std::vector<SdkFunction>& functions)
{
    SourceDefinitions definitions;
    for (const SdkFunction& function : functions) {
        SourceDefinition definition;
        definition.library = function.library;
        definition.file = function.api;
        for (const SdkParameter& parameter : function.parameters) definition.parameters.push_back({parameter.name, parameter.typeText});
        definitions[function.name].push_back(std::move(definition));
    }
    return definitions;
}
