#pragma once
// Lines and the colour each character gets, checked on the scan alone and on the real control.
// K keyword, S string, C comment, . black, - left as it was.

struct PreviewCase {
    const char* line;
    const char* pattern;
};

inline const PreviewCase previewCases[] = {
    {R"(LIB "user32" ALIAS "MessageBoxA" _)", R"(KKK.SSSSSSSS.KKKKK.SSSSSSSSSSSSS..)"},
    {"$DEFINE X 1", "KKKKKKK...."},
    {"(hWnd AS LONG, _", "......KK.KKKK..."},
    {"as Long", "KK.KKKK"},
    {"ALIASES ASX", "..........."},
    {"DON'T", "....."},
    {"X 'note", "..CCCCC"},
    {"REM note", "CCCCCCCC"},
    {"  REM note", ".........."},
    {"REMARK", "......"},
    {"rem note", "CCCCCCCC"},
    {R"(X "TYPE" TYPE)", R"(..SSSSSS.KKKK)"},
    {R"(TYPE "abc)", R"(KKKK.....)"},
    {R"("a" 'c "d")", R"(SSS.CCCCCC)"},
    {"END TYPE  \t ", "KKK.KKKK----"},
    {"(LONG)", ".KKKK."},
    {"AS,x", "KK.."},
    {"DWORD,WORD", "KKKKK.KKKK"},
    {"TYPE'x", "......"},
    {"X$DEFINE", "........"},
    {"\tAS", "..."},
    {"", ""},
    {"    ", "----"},
    {" \t ", "---"},
};
