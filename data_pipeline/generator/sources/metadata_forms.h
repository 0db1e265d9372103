#pragma once
// What the Windows SDK metadata's extract says of its constants beyond their values
// (external/windows-sdk-metadata): constant_forms.txt with NAME|FORM|API lines for the constants
// that are no plain number or text, enum_members.txt with NAME|ENUM lines for the members that the
// metadata's enum definitions list by hand.

#include <map>
#include <optional>
#include <string>

enum class MetadataForm : unsigned char {
    Guid,     // of type Guid: the value is a GUID's text
    Pointer,  // of a pointer type: a MAKEINTRESOURCE value
    Scoped,   // a value of a scoped enum
};

struct MetadataForms {
    // By name, then by namespace.
    std::map<std::string, std::map<std::string, MetadataForm>> forms;
    // By name upper-cased: the enum whose definition lists it by hand.
    std::map<std::string, std::string> handWrittenMembers;
};

// The lines of the two files; a line of another form (or of an unknown FORM) is skipped.
MetadataForms parseMetadataForms(const std::string& formsText, const std::string& membersText);

// The files of the folder; nothing when it lacks either of them (plain or .gz).
std::optional<MetadataForms> readMetadataForms(const std::string& folder);

// The form of a name under one namespace; nothing for a plain number or text.
std::optional<MetadataForm> metadataFormOf(const MetadataForms& forms, const std::string& name, const std::string& api);
