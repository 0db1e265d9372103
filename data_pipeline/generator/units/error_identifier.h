#pragma once
// What a unit's first error lacks where its message names nothing: "expected ')'" after a macro
// no header before defined (sporder.h's WSPAPI of ws2spi.h), "expected class name" at a base
// interface (iiisext.h's IADs of iads.h).

#include <string>

#include "data_pipeline/generator/sources/parse_unit.h"

// The identifier that the given line and column (1-based, as the parser counts) stand on, else
// the nearest one before it on that line; empty when there is none.
std::string identifierAt(const std::string& text, unsigned line, unsigned column);

// The header a unit's first error names or the name it is about (missingDeclaration); where the
// message names neither, the identifier that the error stands on or follows in its file.
MissingDeclaration missingOfFirstError(const ParsedUnit& parsed);
