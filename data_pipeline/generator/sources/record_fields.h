#pragma once
// What the layout of a structure or union consists of, as both the parameter slots and the type
// members see it.

#include <clang-c/Index.h>

#include <vector>

// The integer kinds of C, enums not included.
bool isIntegerKind(CXTypeKind kind);
// The kinds passed as an address: pointers, references, arrays and functions.
bool isAddressKind(CXTypeKind kind);

// The fields of a record in order; for a union only its largest alternative (the first of equal
// ones), which stands for the whole union.
std::vector<CXCursor> layoutFields(CXType record);
