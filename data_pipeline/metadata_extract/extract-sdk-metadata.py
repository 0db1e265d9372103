#!/usr/bin/env python3
"""Writes the extract of the Windows SDK metadata that the catalogue generator reads.

    extract-sdk-metadata.py CHECKOUT ENUMS_JSON OUT_FOLDER

CHECKOUT is a checkout of the metadata's JSON form (its api/*.json files); ENUMS_JSON the enum
definitions of the metadata's source (generation/WinSDK/enums.json of the release the JSON form was
made from); OUT_FOLDER receives constants.txt, constant_forms.txt, enum_members.txt, types.txt,
functions.txt and guids.txt (each gzip-compressed when larger than 2 MB), one line an entry,
'|'-separated, sorted in byte order, so that two runs over the same inputs write the same bytes. See
external/windows-sdk-metadata/README.md for the layout of each file.
"""

import glob
import gzip
import json
import os
import sys

POINTER_SIZE = 4
# Without a packing of its own a 32-bit Windows compiler aligns a member to its size, up to 8.
DEFAULT_PACKING = 8

# x86 size and alignment of the metadata's native types.
NATIVE_LAYOUT = {
    'Boolean': (1, 1),
    'Byte': (1, 1),
    'SByte': (1, 1),
    'Char': (2, 2),
    'Int16': (2, 2),
    'UInt16': (2, 2),
    'Int32': (4, 4),
    'UInt32': (4, 4),
    'Single': (4, 4),
    'Int64': (8, 8),
    'UInt64': (8, 8),
    'Double': (8, 8),
    'IntPtr': (POINTER_SIZE, POINTER_SIZE),
    'UIntPtr': (POINTER_SIZE, POINTER_SIZE),
    'Guid': (16, 4),
}

# The C spelling of a native type in a parameter's type text.
NATIVE_C_NAMES = {
    'Void': 'void',
    'Boolean': 'BOOLEAN',
    'Byte': 'BYTE',
    'SByte': 'CHAR',
    'Char': 'WCHAR',
    'Int16': 'SHORT',
    'UInt16': 'USHORT',
    'Int32': 'INT',
    'UInt32': 'UINT',
    'Single': 'FLOAT',
    'Int64': 'LONGLONG',
    'UInt64': 'ULONGLONG',
    'Double': 'DOUBLE',
    'IntPtr': 'INT_PTR',
    'UIntPtr': 'UINT_PTR',
    'Guid': 'GUID',
    'String': 'WCHAR*',
}

INTEGER_KINDS = {'Byte', 'SByte', 'Int16', 'UInt16', 'Int32', 'UInt32', 'Int64', 'UInt64'}
TEXT_KINDS = {'String'}
FLOAT_KINDS = {'Single', 'Double'}
# An enum whose metadata names no integer base is a C enum: int.
DEFAULT_ENUM_BASE = 'Int32'


def available_on_x86(entry):
    architectures = entry.get('Architectures') or []
    return not architectures or 'X86' in architectures


TEXT_ESCAPES = {'\\': '\\\\', '|': '\\|', '\n': '\\n', '\r': '\\r', '\t': '\\t', '\0': '\\0'}


def escape_text(text):
    """The text on one line: a backslash, '|' and the control characters escaped as in C."""
    return ''.join(TEXT_ESCAPES.get(c) or ('\\x%02x' % ord(c) if ord(c) < 0x20 else c) for c in text)


def constant_value(kind, value):
    """The value's text, or None for a kind the extract leaves out (PropertyKey) or no value."""
    if value is None:
        return None
    if kind in INTEGER_KINDS:
        return str(int(value))
    if kind in TEXT_KINDS:
        return escape_text(value)
    if kind in FLOAT_KINDS:
        return repr(value)
    return None


class Metadata:
    """Every namespace's x86 types, by namespace and name."""

    def __init__(self, checkout):
        self.namespaces = {}
        for path in sorted(glob.glob(os.path.join(checkout, 'api', '*.json'))):
            api = os.path.basename(path)[:-len('.json')]
            with open(path, encoding='utf-8-sig') as file:
                self.namespaces[api] = json.load(file)
        self.types = {}
        for api, contents in self.namespaces.items():
            for entry in contents['Types']:
                if available_on_x86(entry):
                    self.types.setdefault((api, entry['Name']), entry)
        self.layouts = {}

    def find_type(self, reference, scopes):
        """The type an ApiRef names and the types that enclose it, innermost first: a nested type
        of an enclosing scope first, then the namespace's."""
        path = reference['Parents'] + [reference['Name']]
        for depth, scope in enumerate(scopes):
            found = follow_nested(scope, path, scopes[depth:])
            if found is not None:
                return found
        top = self.types.get((reference['Api'], path[0]))
        if top is None:
            return None
        return follow_nested(top, path[1:], []) if len(path) > 1 else (top, [])

    def layout(self, type_ref, scopes):
        """(size, alignment) on x86 of a field or parameter type."""
        kind = type_ref['Kind']
        if kind == 'Native':
            return NATIVE_LAYOUT[type_ref['Name']]
        if kind in ('PointerTo', 'LPArray', 'MissingClrType'):
            return (POINTER_SIZE, POINTER_SIZE)
        if kind == 'Array':
            count = type_ref['Shape']['Size'] if type_ref['Shape'] else 1
            size, alignment = self.layout(type_ref['Child'], scopes)
            return (size * count, alignment)
        if kind == 'ApiRef':
            if type_ref['TargetKind'] in ('Com', 'FunctionPointer'):
                return (POINTER_SIZE, POINTER_SIZE)
            found = self.find_type(type_ref, scopes)
            if found is None:
                raise KeyError('no type %s.%s' % (type_ref['Api'], type_ref['Name']))
            return self.type_layout(*found)
        raise KeyError('unknown type kind %s' % kind)

    def type_layout(self, entry, enclosing):
        """(size, alignment) on x86 of a type, given the types that enclose it, innermost first."""
        kind = entry['Kind']
        if kind in ('Com', 'FunctionPointer', 'ComClassID'):
            return (POINTER_SIZE, POINTER_SIZE)
        if kind == 'Enum':
            return NATIVE_LAYOUT[entry['IntegerBase'] or DEFAULT_ENUM_BASE]
        if kind == 'NativeTypedef':
            return self.layout(entry['Def'], enclosing)
        key = id(entry)
        if key not in self.layouts:
            self.layouts[key] = self.record_layout(entry, [entry] + enclosing)
        return self.layouts[key]

    def record_layout(self, entry, scopes):
        packing = entry['PackingSize'] or DEFAULT_PACKING
        is_union = entry['Kind'] == 'Union'
        size = 0
        alignment = 1
        for field in entry['Fields']:
            field_size, field_alignment = self.layout(field['Type'], scopes)
            field_alignment = min(field_alignment, packing)
            alignment = max(alignment, field_alignment)
            if is_union:
                size = max(size, field_size)
            else:
                size = round_up(size, field_alignment) + field_size
        return (round_up(size, alignment), alignment)


def follow_nested(scope, path, enclosing):
    """The type that path names inside scope, and the types that enclose it, innermost first."""
    current = scope
    for name in path:
        nested = [t for t in current.get('NestedTypes') or [] if t['Name'] == name and available_on_x86(t)]
        if not nested:
            return None
        enclosing = [current] + enclosing
        current = nested[0]
    return (current, enclosing)


def round_up(value, alignment):
    return (value + alignment - 1) // alignment * alignment


def constants_lines(metadata):
    lines = set()
    for api, contents in metadata.namespaces.items():
        for constant in contents['Constants']:
            value = constant_value(constant['ValueType'], constant['Value'])
            if value is not None:
                lines.add((constant['Name'], constant['ValueType'], value, api))
        for entry in contents['Types']:
            if entry['Kind'] != 'Enum' or not available_on_x86(entry):
                continue
            kind = entry['IntegerBase'] or DEFAULT_ENUM_BASE
            for member in entry['Values']:
                lines.add((member['Name'], kind, str(int(member['Value'])), api))
    return sorted(lines, key=lambda line: (line[0].encode(), line[3].encode(), line))


# What constant_forms.txt says of a constant that is no plain number or text.
GUID_FORM = 'guid'        # its type is Guid: the value is a GUID's text
POINTER_FORM = 'pointer'  # its type is a pointer (a MAKEINTRESOURCE value: RT_STRING, IDI_HAND)
SCOPED_FORM = 'scoped'    # a value of a scoped enum, named only under its enum's name


def constant_form(metadata, type_ref):
    """GUID_FORM, POINTER_FORM or None for the type of a constant, NativeTypedefs followed."""
    if type_ref['Kind'] == 'Native' and type_ref['Name'] == 'Guid':
        return GUID_FORM
    target, _ = resolved(metadata, type_ref, [])
    return POINTER_FORM if target.get('Kind') == 'PointerTo' else None


def constant_forms_lines(metadata):
    lines = set()
    for api, contents in metadata.namespaces.items():
        for constant in contents['Constants']:
            form = constant_form(metadata, constant['Type'])
            if form and constant_value(constant['ValueType'], constant['Value']) is not None:
                lines.add((constant['Name'], form, api))
        for entry in contents['Types']:
            if entry['Kind'] == 'Enum' and entry['Scoped'] and available_on_x86(entry):
                for member in entry['Values']:
                    lines.add((member['Name'], SCOPED_FORM, api))
    return sorted(lines, key=lambda line: tuple(field.encode() for field in line))


def enum_members_lines(enums_path):
    """Every member that the enum definitions list by hand (with a value of their own or as a name
    the enum takes from a header), with its enum: NAME|ENUM."""
    with open(enums_path, encoding='utf-8-sig') as file:
        definitions = json.load(file)
    lines = set()
    for definition in definitions:
        for member in definition.get('members') or []:
            lines.add((member['name'], definition.get('name') or definition.get('addUsesTo') or ''))
    return sorted(lines, key=lambda line: tuple(field.encode() for field in line))


def types_lines(metadata):
    lines = set()
    for (api, name), entry in metadata.types.items():
        if entry['Kind'] in ('Struct', 'Union'):
            size, _ = metadata.type_layout(entry, [])
            lines.add((name, str(size), api))
    return sorted(lines, key=lambda line: (line[0].encode(), line[2].encode(), line))


STACK_SLOT_BYTES = 4
# A member of a nested type that C declares without a name: "Anonymous", "Anonymous1"...
ANONYMOUS_FIELD = 'Anonymous'
ANONYMOUS_TYPE = '_Anonymous'
# GUID's members, for a GUID passed by value: (name, offset, size, is an array).
GUID_LEAVES = [('Data1', 0, 4, False), ('Data2', 4, 2, False), ('Data3', 6, 2, False), ('Data4', 8, 8, True)]
STRING_TYPES = {'PSTR': 'CHAR', 'PWSTR': 'WCHAR'}


class Slots:
    """The catalogue slots of one parameter: (name suffix, code) pairs and the bytes they take."""

    def __init__(self):
        self.parts = []
        self.bytes = 0

    def add(self, suffix, code, size=STACK_SLOT_BYTES):
        self.parts.append((suffix, code))
        self.bytes += size


def resolved(metadata, type_ref, scopes):
    """The type behind an ApiRef and its enclosing types, NativeTypedefs followed; else type_ref itself."""
    while type_ref['Kind'] == 'ApiRef' and type_ref['TargetKind'] == 'Default':
        found = metadata.find_type(type_ref, scopes)
        if found is None:
            raise KeyError('no type %s.%s' % (type_ref['Api'], type_ref['Name']))
        entry, enclosing = found
        if entry['Kind'] != 'NativeTypedef':
            return entry, enclosing
        type_ref, scopes = entry['Def'], enclosing
    return type_ref, scopes


def record_leaves(metadata, entry, enclosing, base, prefix, leaves):
    """The scalar and array members of a structure, nested structures flattened, as
    describeFunction's recordLeaves lists them: (name, offset, size, is an array)."""
    scopes = [entry] + enclosing
    packing = entry['PackingSize'] or DEFAULT_PACKING
    offset = 0
    for field in entry['Fields']:
        size, alignment = metadata.layout(field['Type'], scopes)
        if entry['Kind'] == 'Struct':
            offset = round_up(offset, min(alignment, packing))
        at = base + (offset if entry['Kind'] == 'Struct' else 0)
        target, target_scopes = resolved(metadata, field['Type'], scopes)
        name = field['Name']
        if target.get('Kind') in ('Struct', 'Union'):
            anonymous = name.startswith(ANONYMOUS_FIELD) and target['Name'].startswith(ANONYMOUS_TYPE)
            record_leaves(metadata, target, target_scopes, at, prefix if anonymous else prefix + name + '_', leaves)
        elif target.get('Kind') == 'Native' and target['Name'] == 'Guid':
            for guid_name, guid_offset, guid_size, is_array in GUID_LEAVES:
                leaves.append((prefix + name + '_' + guid_name, at + guid_offset, guid_size, is_array))
        else:
            leaves.append((prefix + name, at, size, field['Type']['Kind'] == 'Array'))
        offset += size
    return leaves


def structure_slots(leaves, size, slots):
    """One 32-bit slot after the other, each named after the member in it, as describeFunction's
    structureSlots names them (suffixes of the parameter's name)."""
    slot_count = (size + STACK_SLOT_BYTES - 1) // STACK_SLOT_BYTES
    used = set()
    for k in range(slot_count):
        start = k * STACK_SLOT_BYTES
        holder = None
        for leaf in leaves:
            name, offset, leaf_size, _ = leaf
            if offset <= start < offset + leaf_size or start <= offset < start + STACK_SLOT_BYTES:
                holder = leaf
                break
        suffix = '_%d' % k
        if holder is not None and holder[0]:
            name, offset, leaf_size, is_array = holder
            part = (start - min(start, offset)) // STACK_SLOT_BYTES
            if leaf_size == 2 * STACK_SLOT_BYTES and not is_array:
                suffix = '_' + name + ('_lo' if part == 0 else '_hi')
            elif leaf_size <= STACK_SLOT_BYTES or offset >= start:
                suffix = '_' + name
            else:
                suffix = '_%s_%d' % (name, part)
        if suffix in used:
            suffix += '_%d' % k
        used.add(suffix)
        slots.add(suffix, 'l')


def native_slots(name, slots):
    if name == 'Single':
        slots.add('', 'SINGLE')
    elif name == 'Double':
        slots.add('', 'DOUBLE', 2 * STACK_SLOT_BYTES)
    elif NATIVE_LAYOUT[name][0] == 2 * STACK_SLOT_BYTES:
        slots.add('_lo', 'l')
        slots.add('_hi', 'l')
    elif name == 'Guid':
        structure_slots([(n, o, s, a) for n, o, s, a in GUID_LEAVES], NATIVE_LAYOUT[name][0], slots)
    else:
        slots.add('', 'l')


def parameter_slots(metadata, type_ref):
    """The slots a parameter takes on the 32-bit stdcall stack."""
    slots = Slots()
    target, scopes = resolved(metadata, type_ref, [])
    kind = target['Kind']
    if kind == 'Native':
        native_slots(target['Name'], slots)
    elif kind == 'Enum':
        native_slots(target['IntegerBase'] or DEFAULT_ENUM_BASE, slots)
    elif kind in ('Struct', 'Union'):
        size, _ = metadata.type_layout(target, scopes)
        structure_slots(record_leaves(metadata, target, scopes, 0, '', []), size, slots)
    else:  # pointers, arrays, COM interfaces, function pointers
        slots.add('', 'l')
    return slots


def type_text(type_ref, const=False):
    """A C-like spelling of a parameter's type: HWND, OPENFILENAMEA*, const WCHAR*."""
    kind = type_ref['Kind']
    qualifier = 'const ' if const else ''
    if kind == 'Native':
        return NATIVE_C_NAMES[type_ref['Name']]
    if kind in ('PointerTo', 'LPArray', 'Array'):
        return qualifier + type_text(type_ref['Child']) + '*'
    if kind == 'ApiRef':
        if type_ref['Name'] in STRING_TYPES:
            return qualifier + STRING_TYPES[type_ref['Name']] + '*'
        if type_ref['TargetKind'] == 'Com':  # the metadata's name of an interface stands for its pointer
            return type_ref['Name'] + '*'
        return type_ref['Name']
    return type_ref['Name'] + '*'  # a WinRT class the metadata does not define: an interface pointer


def functions_lines(metadata):
    lines = set()
    for api, contents in metadata.namespaces.items():
        for function in contents['Functions']:
            if not available_on_x86(function):
                continue
            parameters = []
            total = 0
            for parameter in function['Params']:
                slots = parameter_slots(metadata, parameter['Type'])
                total += slots.bytes
                text = type_text(parameter['Type'], 'Const' in parameter['Attrs'])
                codes = ' '.join(suffix + '.' + code for suffix, code in slots.parts)
                parameters.append('%s:%s:%s' % (parameter['Name'], text, codes))
            library = function['DllImport'].lower()
            if library.endswith('.dll'):
                library = library[:-len('.dll')]
            lines.add((function['Name'], library, api, str(total), ';'.join(parameters)))
    return sorted(lines, key=lambda line: tuple(field.encode() for field in line))


# The name under which the SDK's headers declare an interface's identifier.
INTERFACE_ID_PREFIX = 'IID_'


def guids_lines(metadata):
    """Every COM interface's identifier, as IID_ and the interface's name, with the GUID the
    metadata gives the interface."""
    lines = set()
    for (api, name), entry in metadata.types.items():
        if entry['Kind'] == 'Com' and entry.get('Guid'):
            lines.add((INTERFACE_ID_PREFIX + name, entry['Guid'].lower(), api))
    return sorted(lines, key=lambda line: (line[0].encode(), line[2].encode(), line))


# A file larger than this is written gzip-compressed (name.gz), as gzip -n would: no name, no time.
COMPRESS_ABOVE_BYTES = 2 * 1024 * 1024
COMPRESSION_LEVEL = 9


def write_lines(out_folder, name, lines):
    data = ''.join('|'.join(line) + '\n' for line in lines).encode('utf-8')
    plain = os.path.join(out_folder, name)
    packed = plain + '.gz'
    for stale in (plain, packed):
        if os.path.exists(stale):
            os.remove(stale)
    if len(data) <= COMPRESS_ABOVE_BYTES:
        with open(plain, 'wb') as file:
            file.write(data)
        return
    with open(packed, 'wb') as raw:
        with gzip.GzipFile(filename='', mode='wb', compresslevel=COMPRESSION_LEVEL, fileobj=raw, mtime=0) as file:
            file.write(data)


def main(arguments):
    if len(arguments) != 3:
        sys.stderr.write(__doc__)
        return 2
    checkout, enums_path, out_folder = arguments
    metadata = Metadata(checkout)
    os.makedirs(out_folder, exist_ok=True)
    write_lines(out_folder, 'constants.txt', constants_lines(metadata))
    write_lines(out_folder, 'constant_forms.txt', constant_forms_lines(metadata))
    write_lines(out_folder, 'enum_members.txt', enum_members_lines(enums_path))
    write_lines(out_folder, 'types.txt', types_lines(metadata))
    write_lines(out_folder, 'functions.txt', functions_lines(metadata))
    write_lines(out_folder, 'guids.txt', guids_lines(metadata))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
