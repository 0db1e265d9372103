#include "data_pipeline/generator/sources/record_fields.h"

#include <algorithm>

namespace {

CXVisitorResult addField(CXCursor field, CXClientData data)
{
    static_cast<std::vector<CXCursor>*>(data)->push_back(field);
    return CXVisit_Continue;
}

}  // namespace

bool isAddressKind(CXTypeKind kind)
{
    switch (kind) {
    case CXType_Pointer:
    case CXType_LValueReference:
    case CXType_RValueReference:
    case CXType_BlockPointer:
    case CXType_ConstantArray:
    case CXType_IncompleteArray:
    case CXType_VariableArray:
    case CXType_FunctionProto:
    case CXType_FunctionNoProto:
        return true;
    default:
        return false;
    }
}

bool isIntegerKind(CXTypeKind kind)
{
    switch (kind) {
    case CXType_Bool:
    case CXType_Char_U:
    case CXType_UChar:
    case CXType_Char16:
    case CXType_UShort:
    case CXType_UInt:
    case CXType_ULong:
    case CXType_ULongLong:
    case CXType_Char_S:
    case CXType_SChar:
    case CXType_WChar:
    case CXType_Short:
    case CXType_Int:
    case CXType_Long:
    case CXType_LongLong:
        return true;
    default:
        return false;
    }
}

std::vector<CXCursor> layoutFields(CXType record)
{
    std::vector<CXCursor> fields;
    clang_Type_visitFields(record, addField, &fields);
    const bool isUnion = clang_getCursorKind(clang_getTypeDeclaration(record)) == CXCursor_UnionDecl;
    if (isUnion && !fields.empty()) {
        const auto largest = std::max_element(fields.begin(), fields.end(), [](CXCursor a, CXCursor b) {
            return clang_Type_getSizeOf(clang_getCursorType(a)) < clang_Type_getSizeOf(clang_getCursorType(b));
        });
        fields = {*largest};
    }
    return fields;
}
