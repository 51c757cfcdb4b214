#!/usr/bin/env bash
# Holds every quoted #include of the tracked files of src/ to the layers of
# src/layers.txt: a file may include its own folder, a folder of a lower
# layer, or a folder that an "A -> B" line allows.  A bare name is found as
# the compilers find it: beside the file, else in src/include (the one
# include path every build has).  Then holds the faces outside src/ (lib/,
# tool/, fuzz/, bench/) to their own files, the public headers (src/include/,
# lib/include/) and the exceptions that src/reach.txt states.  Each include
# that breaks a rule is one line, "FILE:LINE: ...", and the exit status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A layer allowed
depth=0
while read -r first second third rest; do
    [[ -z $first || $first == \#* ]] && continue
    if [[ $second == "->" && -n $third && -z $rest ]]; then
        allowed[$first/$third]=1
        continue
    fi
    for folder in $first $second $third $rest; do layer[$folder]=$depth; done
    depth=$((depth + 1))
done <src/layers.txt

status=0
complain() {
    echo "$1:$2: $3" >&2
    status=1
}

while IFS= read -r -d '' file; do
    dir=$(dirname "$file")
    from=${dir#src/}
    from=${from%%/*}
    if [[ -z ${layer[$from]+set} ]]; then
        complain "$file" 1 "its folder $from/ has no layer in src/layers.txt"
        continue
    fi
    number=0
    while IFS= read -r line; do
        number=$((number + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        name=${BASH_REMATCH[1]}
        if [[ -e $dir/$name ]]; then
            target=$(realpath -m --relative-to=. "$dir/$name")
        elif [[ $name != */* && -e src/include/$name ]]; then
            target=src/include/$name
        elif [[ $name != */* && -e lib/include/$name ]]; then
            continue  # the identity that both public headers share
        else
            complain "$file" "$number" "includes \"$name\", which is neither beside it nor in src/include"
            continue
        fi
        if [[ $target != src/*/* ]]; then
            complain "$file" "$number" "includes \"$name\", outside the folders of src/"
            continue
        fi
        to=${target#src/}
        to=${to%%/*}
        [[ $to == "$from" || -n ${allowed[$from/$to]+set} ]] && continue
        if [[ -z ${layer[$to]+set} ]]; then
            complain "$file" "$number" "includes \"$name\" from $to/, which has no layer in src/layers.txt"
        elif ((layer[$to] <= layer[$from])); then
            complain "$file" "$number" "includes \"$name\": $from/ may not include $to/, which is not below it (src/layers.txt)"
        fi
    done <"$file"
done < <(git ls-files -z 'src/*.c' 'src/*.cpp' 'src/*.h' 'src/*.S')

[ $status -eq 0 ] && echo "layers: every include of src/ points down"

# The faces.  A name not beside the file is looked for as their include
# paths find it: a public header, a file of the face's own folder, else any
# tracked file of that name (src/base/instruction_set.h, say), which
# src/reach.txt must allow.
declare -A reach
while read -r folder path _; do
    [[ -z $folder || $folder == \#* ]] && continue
    reach[$folder/$path]=1
done <src/reach.txt
mapfile -t tracked < <(git ls-files '*.h')
reached() { # reached FOLDER TARGET: src/reach.txt allows FOLDER to include TARGET
    local key
    for key in "${!reach[@]}"; do
        [[ $key == "$1/$2" || ($key == */ && $1/$2 == "$key"*) ]] && return 0
    done
    return 1
}
faces_status=0
while IFS= read -r -d '' file; do
    dir=$(dirname "$file")
    face=${file%%/*}
    number=0
    while IFS= read -r line; do
        number=$((number + 1))
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        name=${BASH_REMATCH[1]}
        target=
        if [[ -e $dir/$name ]]; then
            target=$(realpath -m --relative-to=. "$dir/$name")
        elif [[ -e src/include/$name || -e lib/include/$name ]]; then
            continue
        else
            for candidate in "${tracked[@]}"; do
                [[ $candidate == */"$name" || $candidate == "$name" ]] || continue
                [[ $candidate == "$face"/* ]] && { target=$candidate; break; }
                [[ -z $target ]] && target=$candidate
            done
        fi
        if [[ -z $target ]]; then
            complain "$file" "$number" "includes \"$name\", which no tracked file is"
            faces_status=1
        elif [[ $target != "$face"/* && $target != src/include/* && $target != lib/include/* ]] && ! reached "$face" "$target"; then
            complain "$file" "$number" "includes $target, which is neither $face/'s own, a public header nor allowed by src/reach.txt"
            faces_status=1
        fi
    done <"$file"
done < <(git ls-files -z 'lib/*.c' 'lib/*.cpp' 'lib/*.h' 'tool/*.cpp' 'tool/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'bench/*.cpp' 'bench/*.h')

[ $faces_status -eq 0 ] && echo "layers: lib/, tool/, fuzz/ and bench/ include only their own files, the public headers and src/reach.txt"
exit $status
