/*
 * Loads what the extract says of constants into two lookup tables and answers queries on one of
 * them. readMetadataForms fetches both texts and hands them to parseMetadataForms, which fills the
 * tables line by line; metadataFormOf then searches the first by name and after that by namespace.
 * The first table keeps names as written, the second folds them with caselessName, so a lookup has
 * to use the key that fits the table.
 */
#include "data_pipeline/generator/sources/metadata_forms.h"

#include <vector>

#include "data_pipeline/generator/ground/text_fields.h"
#include "data_pipeline/generator/sources/extract_files.h"

namespace {

constexpr const char* formsFile = "constant_forms.txt";
constexpr const char* membersFile = "enum_members.txt";
constexpr std::size_t formFields = 3;
constexpr std::size_t memberFields = 2;

std::optional<MetadataForm> formNamed(const std::string& word)
{
    if (word == "guid") return MetadataForm::Guid;
    if (word == "pointer") return MetadataForm::Pointer;
    if (word == "scoped") return MetadataForm::Scoped;
    return std::nullopt;
}

template <typename Visit>
void forEachLine(const std::string& text, std::size_t fieldCount, Visit visit)
{
    forEachTextLine(text, [&](const std::string& line) {
        const std::vector<std::string> fields = splitFields(line, '|');
        // The count must match exactly, so a line with a stray '|' is dropped whole and not read
        // with shifted fields.
        if (fields.size() == fieldCount && !fields[0].empty()) visit(fields);
    });
}

}  // namespace

MetadataForms parseMetadataForms(const std::string& formsText, const std::string& membersText)
{
    MetadataForms forms;
    forEachLine(formsText, formFields, [&](const std::vector<std::string>& fields) {
        // The word is checked before the table is touched, so an unknown one leaves no empty entry
        // for its name. A repeated name and namespace takes the last line's form.
        if (const std::optional<MetadataForm> form = formNamed(fields[1])) forms.forms[fields[0]][fields[2]] = *form;
    });
    forEachLine(membersText, memberFields, [&](const std::vector<std::string>& fields) {
        // emplace keeps the first enum where two names fold to the same key.
        forms.handWrittenMembers.emplace(caselessName(fields[0]), fields[1]);
    });
    return forms;
}

std::optional<MetadataForms> readMetadataForms(const std::string& folder)
{
    if (folder.empty()) return std::nullopt;
    const std::optional<std::string> forms = readExtractFile(folder, formsFile);
    const std::optional<std::string> members = readExtractFile(folder, membersFile);
    if (!forms || !members) return std::nullopt;
    return parseMetadataForms(*forms, *members);
}

std::optional<MetadataForm> metadataFormOf(const MetadataForms& forms, const std::string& name, const std::string& api)
{
    const auto byName = forms.forms.find(name);
    if (byName == forms.forms.end()) return std::nullopt;
    const auto byApi = byName->second.find(api);
    if (byApi == byName->second.end()) return std::nullopt;
    return byApi->second;
}
