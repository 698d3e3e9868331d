#!/usr/bin/env bash
# The folders of app/ form layers: the main window's folder uses the feature folders, they use only
# the shared pieces of common/, and nothing reaches back up. Prints every #include that crosses a
# folder by an edge not listed here, and fails when there is one.
set -euo pipefail
app=${1:?usage: check-app-folders.sh <app folder>}

declare -A allowed=(
    [main]="add install adjust help instance common"
    [add]="common"
    [install]="common"
    [adjust]="common"
    [help]="common"
    [instance]="common"
    [common]=""
)

status=0
for dir in "$app"/*/; do
    folder=$(basename "$dir")
    if [[ ! -v allowed[$folder] ]]; then
        echo "app/$folder: a folder with no place in the layers; add it to $(basename "$0")"
        status=1
        continue
    fi
    while IFS=: read -r file line target; do
        [[ $target == "$folder" || " ${allowed[$folder]} " == *" $target "* ]] && continue
        echo "${file#"$app"/}:$line: app/$folder includes app/$target"
        status=1
    done < <(grep -rnoE '^#include "app/[^/"]+/' "$dir" | sed -E 's|#include "app/([^/]+)/$|\1|')
done
exit $status
