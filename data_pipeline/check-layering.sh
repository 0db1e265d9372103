#!/usr/bin/env bash
# Checks the #include lines of the catalogue generator against its stages, which run one way, and
# prints the include graph between the stages' folders (tests left out):
#   ground/          records and helpers every stage shares: includes nothing of the generator
#   sources/         readers of the facts: headers, import libraries, DLLs, Wine's source, the metadata
#   kinds/           what one parsed unit yields: constants, enumerators, functions, structures
#   units/           every header in a unit of its own, and what each unit yields
#   rules/           the choices: definitions, proofs, letter case, plain names, witnesses, names
#   more_functions/  further sources of functions, read and proven as the headers' are
#   output/          the data files, the origins and the summary: no rule, no further source
#   main.cpp         on top: runs the stages in order
# A folder may include its own and those above it in this list; output/ none of rules/ and
# more_functions/. Exits 1 and names the line when an include breaks the order.
set -euo pipefail
cd "$(dirname "$0")/.."

generator=data_pipeline/generator
stages=(ground sources kinds units rules more_functions output)

floor_of() {
    local stage=$1 i
    for i in "${!stages[@]}"; do [[ ${stages[$i]} == "$stage" ]] && { echo "$i"; return; }; done
    echo "${#stages[@]}"  # main.cpp
}

stage_of() {
    local rest=${1#"$generator"/}
    case $rest in
        */*) echo "${rest%%/*}" ;;
        *) echo main ;;
    esac
}

# Why a file of stage from may not include one of stage to; empty when it may.
violation() {
    local from=$1 to=$2
    if [[ $from == output && ( $to == rules || $to == more_functions ) ]]; then
        echo "the output writes what the stages decided and includes no $to/"
    elif (( $(floor_of "$to") > $(floor_of "$from") )); then
        echo "$from/ comes before $to/ in the pipeline"
    fi
}

mapfile -t files < <(find "$generator" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' | sort)

declare -A edges=()
failures=0
include_count=0
for file in "${files[@]}"; do
    from=$(stage_of "$file")
    line_number=0
    while IFS= read -r line; do
        line_number=$((line_number + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        target=${BASH_REMATCH[1]}
        [[ $target == "$generator"/* ]] || continue
        if [[ ! -f $target ]]; then
            echo "FORBIDDEN $file:$line_number: #include \"$target\" (no such file)"
            failures=$((failures + 1))
            continue
        fi
        include_count=$((include_count + 1))
        to=$(stage_of "$target")
        edges["$from -> $to"]=$((${edges["$from -> $to"]:-0} + 1))
        reason=$(violation "$from" "$to")
        if [[ -n $reason ]]; then
            echo "FORBIDDEN $file:$line_number: #include \"$target\" ($reason)"
            failures=$((failures + 1))
        fi
    done < "$file"
done

echo "Include graph of the catalogue generator (${#files[@]} files, $include_count includes), stage -> stage: include lines"
for edge in "${!edges[@]}"; do
    printf '  %-16s -> %-16s %3d\n' "${edge%% -> *}" "${edge##* -> }" "${edges[$edge]}"
done | sort

if ((failures > 0)); then
    echo "check-layering: $failures include(s) against the order of the stages"
    exit 1
fi
echo "check-layering: every include of the generator runs down the pipeline's stages"
