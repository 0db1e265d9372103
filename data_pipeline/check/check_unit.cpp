/*
 * Turns catalogue entries into one compilable unit and reads the compiler's answer back, as failed
 * assertions or as data in an assembly listing. unitText records what each line holds while
 * writing it, so the line number of an error leads back to an entry and a member. A number or type
 * with emitValues set writes the compiler's values as an array in place of assertions;
 * assemblyData then gathers the bytes by symbol and dataWord picks out single words. The slot in
 * the generated names ties data to its entry, so slots must differ within a unit.
 */
#include "data_pipeline/check/check_unit.h"

#include "data_pipeline/check/check_text.h"

#include <charconv>
#include <optional>

namespace {

constexpr std::string_view baseHeader = "windows.h";

// Numbers of __builtin_classify_type: integer, char, enumeral, boolean and pointer types.
// An integer-valued pointer constant ((HWND)0xFFFF, MAKEINTRESOURCE) is a number to the program.
constexpr std::string_view checkMacros =
    "#define KIVCHK_INTEGER(x) (__builtin_classify_type(x) >= 1 && __builtin_classify_type(x) <= 5)\n"
    "#define KIVCHK_NUMBER(x) __builtin_choose_expr(__builtin_classify_type(x) == 5, (unsigned int)(x), (x))\n"
    "#define KIVCHK_FITS(v) ((v) < 0 ? (v) >= -2147483647LL - 1 : (v) <= 0xFFFFFFFFULL)\n"
    "#define KIVCHK_FLOATING(x) (__builtin_classify_type(x) == 8)\n"
    "#define KIVCHK_SCALAR(x) ((__builtin_classify_type(x) >= 1 && __builtin_classify_type(x) <= 4) || KIVCHK_FLOATING(x))\n"
    "#define KIVCHK_ELEMENT_END(t, a) (__builtin_offsetof(t, a[0]) + sizeof(((t *)0)->a[0]))\n"
    "#define KIVCHK_SIZE_WITH(t, a) (sizeof(t) > KIVCHK_ELEMENT_END(t, a) ? sizeof(t) : KIVCHK_ELEMENT_END(t, a))\n";

// The slot number follows each prefix. The data names come back as labels of the listing, so a
// reader must look them up through textDataName and valueDataName.
constexpr std::string_view textDataPrefix = "kivchk_s_";
constexpr std::string_view valueDataPrefix = "kivchk_v_";
constexpr std::string_view typeNamePrefix = "kivchk_t_";
constexpr std::string_view scopePrefix = "kivchk_f_";
constexpr int hexBase = 16;
constexpr int octalBase = 8;
constexpr std::size_t maxOctalDigits = 3;
constexpr std::size_t wordBytes = 4;
constexpr unsigned bitsPerByte = 8;

// C++ has static_assert for C's _Static_assert, and gives a const object at file scope internal
// linkage, so the data is declared extern to reach the listing. g++ has no __builtin_choose_expr;
// a constant of a C++ unit is a number as it is.
constexpr std::string_view cplusplusMacros =
    "#define _Static_assert static_assert\n"
    "#undef KIVCHK_NUMBER\n"
    "#define KIVCHK_NUMBER(x) (x)\n";
constexpr std::string_view cData = "const ";
constexpr std::string_view cplusplusData = "extern const ";

// Keeps the text and the line records in step. Each call must pass exactly one line without a line
// break of its own, or every later record would describe the wrong line.
struct UnitWriter {
    UnitText unit;
    std::string_view data = cData;  // how emitted data is declared

    void line(const std::string& text, LinePart part, std::size_t unitEntry = 0, std::size_t member = 0)
    {
        unit.text += text;
        unit.text += '\n';
        unit.lines.push_back({part, unitEntry, member});
    }
};

// The u suffix keeps the comparison with the unsigned cast unsigned: 255 becomes 0xffu.
std::string hexLiteral(std::uint32_t value)
{
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, hexBase).ptr;
    return "0x" + std::string(buffer, end) + "u";
}

std::string scopeName(std::size_t slot) { return std::string(scopePrefix) + std::to_string(slot); }

// The message can stay empty because the line number tells which check failed, but it has to be
// there: C11's _Static_assert takes two arguments.
std::string assertion(const std::string& condition) { return "_Static_assert(" + condition + ", \"\");"; }

// Writes four checks' worth of lines in a block, or with emitValues one array of three words: the
// low 32 bits, the high 32 bits and whether the value is negative. For -1 that is 0xFFFFFFFF,
// 0xFFFFFFFF, 1. The value is widened to 64 bits first, since shifting a 32-bit one by 32 is
// undefined.
void writeNumber(UnitWriter& writer, const UnitEntry& item, std::size_t index)
{
    const std::string& name = item.entry->name;
    if (item.emitValues) {
        const std::string number = "KIVCHK_NUMBER(" + name + ")";
        writer.line(std::string(writer.data) + "unsigned int " + valueDataName(item.slot) + "[3] = {(unsigned int)(" + number +
                        "), (unsigned int)((unsigned long long)(" + number + ") >> 32), (" + number + ") < 0};",
                    LinePart::ValueData, index);
        return;
    }
    // A scope of its own, so that the compiler names an undeclared identifier at every entry that uses it.
    writer.line("static void " + scopeName(item.slot) + "(void) {", LinePart::Scope, index);
    // Without this a constant of 1.5 would pass as 1, because the cast in the value check cuts off
    // the fraction.
    writer.line(assertion("KIVCHK_INTEGER(" + name + ")"), LinePart::Integer, index);
    // Accepts -2147483648 to 4294967295, so signed and unsigned spellings both pass. Without it
    // 0x100000001 would be cut to 1 by the cast on the next line and could match.
    writer.line(assertion("KIVCHK_FITS(KIVCHK_NUMBER(" + name + "))"), LinePart::Range, index);
    writer.line(assertion("(unsigned int)(" + name + ") == " + hexLiteral(item.entry->bits)), LinePart::Value, index);
    writer.line("}", LinePart::Scope, index);
}

// The null pointer is not read: the expression is used inside sizeof and __builtin_classify_type,
// which do not evaluate their operand.
std::string memberExpression(const std::string& type, const std::string& designator)
{
    return "((" + type + " *)0)->" + designator;
}

// Assertions go into a function of their own. In the emitValues form the typedef and the array
// stand at file scope instead, which gives the array a symbol in the listing.
void writeType(UnitWriter& writer, const UnitEntry& item, std::size_t index)
{
    const CheckEntry& entry = *item.entry;
    const std::string type = std::string(typeNamePrefix) + std::to_string(item.slot);
    const char* tag = item.form == TypeForm::StructTag ? "struct " : item.form == TypeForm::UnionTag ? "union " : "";
    if (!item.emitValues) writer.line("static void " + scopeName(item.slot) + "(void) {", LinePart::Scope, index);
    // The lines below use this alias, so a tag needs its keyword only here, as in "typedef struct
    // S kivchk_t_3;".
    writer.line("typedef " + std::string(tag) + entry.name + " " + type + ";", LinePart::TypeName, index);
    // With an array of unspecified size as one element: C's size, or where that element ends.
    const std::string typeSize = entry.unspecifiedArray.empty() ? "sizeof(" + type + ")"
                                                                : "KIVCHK_SIZE_WITH(" + type + ", " + entry.unspecifiedArray + ")";
    // Word 0 of the emitted array is the size. Each member that is not skipped adds offset, size
    // and type class, so the k-th one written, from 0, starts at word 1 + 3k; a reader must skip
    // the same members.
    std::string values = typeSize;
    if (!item.emitValues) writer.line(assertion(typeSize + " == " + std::to_string(entry.size) + "u"), LinePart::TypeSize, index);
    for (std::size_t m = 0; m < entry.members.size(); ++m) {
        const MemberCheck& member = entry.members[m];
        // A pad or bit-field unit has no C member that offsetof could name. Members beyond the end
        // of memberLeftOut count as not left out, so an empty vector keeps them all.
        if (member.designator.empty() || (m < item.memberLeftOut.size() && item.memberLeftOut[m])) continue;
        const std::string offset = "__builtin_offsetof(" + type + ", " + member.designator + ")";
        const std::string size = "sizeof(" + memberExpression(type, member.designator) + ")";
        const std::string expression = memberExpression(type, member.designator);
        if (item.emitValues) {
            values += ", " + offset + ", " + size + ", __builtin_classify_type(" + expression + ")";
            continue;
        }
        // For a member that covers part of a C member, partFrom shifts the expected offset. With a
        // C member of 8 bytes at offset 8, partFrom 4 and a catalogue member of 4 bytes at offset
        // 12, the checks are 8 + 4 == 12 here and 4 + 4 <= 8 for the size.
        const std::uint32_t from = member.partFrom.value_or(0);
        writer.line(assertion(offset + " + " + std::to_string(from) + "u == " + std::to_string(member.offset) + "u"),
                    LinePart::MemberOffset, index, m);
        // A part only has to end within the C member, while a whole member must have exactly its
        // size.
        const std::string covered = member.partFrom ? std::to_string(from + member.size) + "u <= " + size
                                                    : size + " == " + std::to_string(member.size) + "u";
        writer.line(assertion(covered), LinePart::MemberSize, index, m);
        // An array, a pointer or a record member has no number kind to compare.
        if (member.kind != NumberKind::Other) {
            const std::string floating = std::string(member.kind == NumberKind::Floating ? "" : "!") + "KIVCHK_FLOATING(" + expression + ")";
            writer.line(assertion("!KIVCHK_SCALAR(" + expression + ") || " + floating), LinePart::MemberKind, index, m);
        }
    }
    if (item.emitValues) {
        writer.line(std::string(writer.data) + "unsigned int " + valueDataName(item.slot) + "[] = {" + values + "};", LinePart::ValueData,
                    index);
    }
    else writer.line("}", LinePart::Scope, index);
}

// The bytes of an assembler string: \\, \", the C letter escapes and octal escapes.
std::string quotedBytes(std::string_view operand)
{
    std::string bytes;
    const std::size_t open = operand.find('"');
    // An operand without an opening quote yields no bytes.
    if (open == std::string_view::npos) return bytes;
    for (std::size_t i = open + 1; i < operand.size() && operand[i] != '"'; ++i) {
        char c = operand[i];
        // The backslash and the character after it are consumed together, so an escaped quote does
        // not reach the loop's test and end the string early.
        if (c == '\\' && i + 1 < operand.size()) {
            c = operand[++i];
            if (c >= '0' && c <= '7') {
                unsigned value = 0;
                std::size_t digits = 0;
                // At most three digits belong to one escape: \101 gives 1, 8, then 65, the letter
                // A, and \0012 is byte 1 followed by the character 2.
                while (digits < maxOctalDigits && i < operand.size() && operand[i] >= '0' && operand[i] <= '7') {
                    value = value * octalBase + static_cast<unsigned>(operand[i] - '0');
                    ++i;
                    ++digits;
                }
                // The digit loop stops one past the last digit and the for loop advances again;
                // without this step the character after the escape would be lost.
                --i;
                c = static_cast<char>(value);
            } else if (c == 'n') c = '\n';
            else if (c == 't') c = '\t';
            else if (c == 'r') c = '\r';
            else if (c == 'b') c = '\b';
            else if (c == 'f') c = '\f';
        }
        // An escaped character with no case above, such as a backslash or a quote, stands for
        // itself.
        bytes += c;
    }
    return bytes;
}

// Negative values come out in two's complement and bits above the width are dropped: -2 with width
// 2 appends FE FF.
void appendLittleEndian(std::string& bytes, long long value, std::size_t width)
{
    const auto bits = static_cast<unsigned long long>(value);
    for (std::size_t i = 0; i < width; ++i) bytes += static_cast<char>((bits >> (bitsPerByte * i)) & 0xFF);
}

// The magnitude is read as unsigned so that a 64-bit value above the signed range keeps its bits:
// 18446744073709551615 returns as -1, which appendLittleEndian writes as eight FF bytes. The sign
// is taken off first because from_chars accepts no minus for an unsigned type. A symbol or an
// expression gives nothing.
std::optional<long long> integerOperand(std::string_view operand)
{
    operand = trimmed(operand);
    const bool negative = !operand.empty() && operand.front() == '-';
    if (negative) operand.remove_prefix(1);
    const bool hex = operand.size() > 2 && operand[0] == '0' && (operand[1] == 'x' || operand[1] == 'X');
    const auto value = hex ? wholeNumber<unsigned long long>(operand.substr(2), hexBase) : wholeNumber<unsigned long long>(operand);
    if (!value) return std::nullopt;
    return negative ? -static_cast<long long>(*value) : static_cast<long long>(*value);
}

// Appends the bytes of one data directive; false for a line that is no data.
bool appendDirective(std::string& bytes, std::string_view directive, std::string_view operand)
{
    struct Width {
        std::string_view directive;
        std::size_t bytes;
    };
    // Widths as the x86 assembler has them, where .word is 2 bytes.
    static constexpr Width widths[] = {{".byte", 1}, {".word", 2}, {".short", 2}, {".value", 2},
                                       {".long", 4}, {".int", 4},  {".quad", 8}};
    if (directive == ".ascii" || directive == ".string" || directive == ".asciz") {
        bytes += quotedBytes(operand);
        // .string and .asciz imply a terminating NUL; with .ascii it is there only if the operand
        // spells it out.
        if (directive != ".ascii") bytes += '\0';
        return true;
    }
    if (directive == ".space" || directive == ".zero") {
        // Only the count before a comma is read, and a zero, negative or unreadable count adds no
        // bytes.
        const auto count = integerOperand(operand.substr(0, operand.find(',')));
        if (count && *count > 0) bytes.append(static_cast<std::size_t>(*count), '\0');
        return true;
    }
    for (const Width& width : widths) {
        if (directive != width.directive) continue;
        std::size_t start = 0;
        // One directive can list several values: ".long 1, 2" appends 01 00 00 00 02 00 00 00. An
        // operand that is no number, such as a symbol's address, appends nothing.
        for (;;) {
            const std::size_t comma = operand.find(',', start);
            const auto value = integerOperand(operand.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (value) appendLittleEndian(bytes, *value, width.bytes);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return true;
    }
    return false;
}

}  // namespace

std::string textDataName(std::size_t slot) { return std::string(textDataPrefix) + std::to_string(slot); }
std::string valueDataName(std::size_t slot) { return std::string(valueDataPrefix) + std::to_string(slot); }

// All entries share one header list and one language, so the caller must group them by both. The
// macros come after the includes so that they cannot alter the headers' own text, such as a
// _Static_assert in it.
UnitText unitText(const std::vector<std::string>& headers, const std::vector<UnitEntry>& entries, bool cplusplus)
{
    UnitWriter writer;
    if (cplusplus) writer.data = cplusplusData;
    writer.line("#include <" + std::string(baseHeader) + ">", LinePart::Prelude);
    for (const std::string& header : headers) {
        if (header != baseHeader) writer.line("#include <" + header + ">", LinePart::Prelude);
    }
    const std::string macros = std::string(checkMacros) + std::string(cplusplus ? cplusplusMacros : "");
    // Written one by one so that each macro has its own line record. The empty piece that
    // textLines gives after the last line end is dropped.
    for (const std::string_view macro : textLines(macros)) {
        if (!macro.empty()) writer.line(std::string(macro), LinePart::Prelude);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const UnitEntry& item = entries[i];
        switch (item.entry->kind) {
        case EntryKind::Number: writeNumber(writer, item, i); break;
        case EntryKind::Text:
            // An array, not a pointer, so that the string's bytes and its NUL stand under this
            // label. This line is the same whether or not emitValues is set.
            writer.line(std::string(writer.data) + "char " + textDataName(item.slot) + "[] = " + item.entry->name + ";", LinePart::TextData, i);
            break;
        case EntryKind::Type: writeType(writer, item, i); break;
        case EntryKind::Guid:
            // The GUID's 16 bytes stand under its own label in the listing. This object holds only
            // an address, which integerOperand cannot read as a number, so its own entry in
            // assemblyData gets no bytes from it.
            writer.line(std::string(writer.data) + "void *const " + textDataName(item.slot) + " = (void *)&" + item.entry->name + ";",
                        LinePart::GuidReference, i);
            break;
        }
    }
    return writer.unit;
}

std::vector<CompilerError> compilerErrors(std::string_view output)
{
    // The markers cannot both match at the same place, and the loop stops at the first one found,
    // so a line yields at most one error. Warnings and notes match neither.
    constexpr std::string_view markers[] = {": fatal error: ", ": error: "};
    std::vector<CompilerError> errors;
    for (const std::string_view line : textLines(output)) {
        for (const std::string_view marker : markers) {
            const std::size_t at = line.find(marker);
            if (at == std::string_view::npos) continue;
            CompilerError error;
            error.message = std::string(trimmed(line.substr(at + marker.size())));
            std::string_view place = line.substr(0, at);
            // file:line:column or file:line; anything else (cc1:, the driver) has no line
            for (int part = 0; part < 2; ++part) {
                // Works from the right, and the last number read wins: "unit.c:12:5" sets 5, then
                // 12, and leaves "unit.c". With "unit.c:12" the second pass finds no colon and 12
                // stays.
                const std::size_t colon = place.rfind(':');
                if (colon == std::string_view::npos) break;
                const auto value = wholeNumber<std::size_t>(place.substr(colon + 1));
                if (!value) break;
                error.line = *value;
                place = place.substr(0, colon);
            }
            // The line is still 0 if no number was found, so test it before using line - 1 as an
            // index into UnitText::lines.
            error.file = std::string(place);
            errors.push_back(std::move(error));
            break;
        }
    }
    return errors;
}

// A label opens an entry and the directives after it append there until the next label. Local
// labels such as .LC0 open entries too, which keeps their bytes out of the object before them.
std::map<std::string, std::string> assemblyData(std::string_view listing)
{
    std::map<std::string, std::string> data;
    // Stays valid while entries are added, because inserting into a std::map does not move the
    // others.
    std::string* current = nullptr;
    for (std::string_view line : textLines(listing)) {
        line = trimmed(line);
        if (line.empty()) continue;
        if (line.back() == ':' && line.find_first_of(" \t\"") == std::string_view::npos) {
            std::string_view label = line.substr(0, line.size() - 1);
            // Exactly one underscore is removed, so "_kivchk_v_3" is found under the name
            // valueDataName(3) gives.
            if (!label.empty() && label.front() == '_') label.remove_prefix(1);
            current = &data[std::string(label)];
            continue;
        }
        // Instructions do not begin with a dot and are passed over, as is anything before the
        // first label.
        if (!current || line.front() != '.') continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view directive = line.substr(0, space);
        const std::string_view operand = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        // The result can be ignored: a directive that holds no data, such as .globl or .align,
        // leaves the bytes as they are.
        appendDirective(*current, directive, operand);
    }
    return data;
}

// The index counts words, not bytes. Bytes past the end read as 0, so an empty string gives 0 just
// as a real zero does; only the string's size tells them apart.
std::uint32_t dataWord(const std::string& bytes, std::size_t index)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < wordBytes; ++i) {
        const std::size_t at = index * wordBytes + i;
        // Without the cast to unsigned char a byte such as 0x80 could be sign-extended and set the
        // bits of the higher bytes as well.
        if (at < bytes.size()) word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << (bitsPerByte * i);
    }
    return word;
}
