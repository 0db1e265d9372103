#!/usr/bin/env bash
# Checks the #include lines of the product code (tests, benchmarks and tools left out) against the
# one-way layering, and prints the include graph between its folders:
#   shell/                                   on top: may include everything
#   catalogue/, copylist/, localisation/     the features: no shell header but the two it shares
#   common/                                  helpers below the features: nothing but common/
#   controls/vlistbox/, iconbutton/, navigation/
#                                            know no application: their own folder only, the
#                                            ASCII upper-casing of common/ascii_upper.h and the
#                                            byte scan of common/byte_scan.h
# Exits 1 and names the line when an include breaks a rule.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the shell shares with the features; these two include nothing of the features themselves.
shared_shell_headers=(shell/window_registry.h shell/program_folder.h)
# The headers outside its own folder that a control may include.
control_shared_headers=(common/ascii_upper.h common/byte_scan.h)

product_roots=(shell catalogue copylist localisation common controls)
feature_modules=(catalogue copylist localisation)

# The module a path belongs to: the first folder, or controls/<name> for a control.
module_of() {
    local path=$1
    case $path in
        controls/*/*) local rest=${path#controls/}; echo "controls/${rest%%/*}" ;;
        */*) echo "${path%%/*}" ;;
        *) echo "." ;;
    esac
}

contains() {
    local wanted=$1; shift
    local item
    for item in "$@"; do [[ $item == "$wanted" ]] && return 0; done
    return 1
}

is_product_path() {
    local root
    for root in "${product_roots[@]}"; do [[ $1 == "$root"/* ]] && return 0; done
    return 1
}

# Why from_file may not include target; empty when it may.
violation() {
    local from_file=$1 target=$2
    local from to
    from=$(module_of "$from_file")
    to=$(module_of "$target")
    [[ -f $target ]] || { echo "no such file in the product code"; return; }
    if contains "$from_file" "${shared_shell_headers[@]}"; then
        case $to in
            shell | catalogue | copylist | localisation) [[ $target == "$from_file" ]] ||
                echo "a header the shell shares with the features includes $to/" ;;
        esac
        return
    fi
    [[ $from == "$to" ]] && return
    case $from in
        controls/*)
            contains "$target" "${control_shared_headers[@]}" ||
                echo "a control includes nothing outside its folder but ${control_shared_headers[*]}" ;;
        common)
            echo "common/ sits below every feature and includes only common/" ;;
        catalogue | copylist | localisation)
            if [[ $to == shell ]] && ! contains "$target" "${shared_shell_headers[@]}"; then
                echo "a feature may use only ${shared_shell_headers[*]} of the shell"
            fi ;;
    esac
}

mapfile -t files < <(
    find "${product_roots[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) \
        -not -path '*/tests/*' -not -path '*/benchmarks/*' -not -path '*_tests/*' | sort
)

declare -A edges=()
declare -A shared_users=()
failures=0
include_count=0
for file in "${files[@]}"; do
    from=$(module_of "$file")
    line_number=0
    while IFS= read -r line; do
        line_number=$((line_number + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
        target=${BASH_REMATCH[2]}
        # <shell/forms.h> would find the same file: bracketed product paths count too.
        if [[ ${BASH_REMATCH[1]} == '<' ]] && ! is_product_path "$target"; then continue; fi
        include_count=$((include_count + 1))
        to=$(module_of "$target")
        edges["$from -> $to"]=$((${edges["$from -> $to"]:-0} + 1))
        if contains "$from" "${feature_modules[@]}" && [[ $to == shell ]]; then
            shared_users[$target]+=" $file"
        fi
        reason=$(violation "$file" "$target")
        if [[ -n $reason ]]; then
            echo "FORBIDDEN $file:$line_number: #include \"$target\" ($reason)"
            failures=$((failures + 1))
        fi
    done < "$file"
done

echo "Include graph of the product code (${#files[@]} files, $include_count includes), folder -> folder: include lines"
for edge in "${!edges[@]}"; do
    from=${edge%% -> *}
    to=${edge##* -> }
    [[ $from == "$to" ]] && continue
    printf '  %-22s -> %-22s %3d\n' "$from" "$to" "${edges[$edge]}"
done | sort
echo "Shell headers the features include:"
for header in "${!shared_users[@]}"; do
    printf '  %-24s by%s\n' "$header" "${shared_users[$header]}"
done | sort

if ((failures > 0)); then
    echo "check-includes: $failures forbidden include(s)"
    exit 1
fi
echo "check-includes: the controls include nothing of the application, the features only" \
    "${shared_shell_headers[*]} of the shell, common/ nothing above it"
