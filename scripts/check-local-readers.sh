#!/usr/bin/env bash
# Fails when code outside the framework defines its own reader of one field of a dataset, a
# function over (const KvnDataSet&, name): the data-module kit has them, and copies drift apart.
# scripts/local-readers.allow names the readers that are still to move to the kit, one
# "path:name" a line; a reader it does not name fails the check, and so does a line it no longer
# needs, so that the list only shrinks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
allow="scripts/local-readers.allow"
found="$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -vE '^(framework|platform)/' | xargs perl -0777 -ne '
    while (/^[ \t]*(?:static\s+|inline\s+)*[\w:<>]+\s+(\w+)\s*\(\s*const\s+KvnDataSet\s*[&*]\s*\w*\s*,\s*(?:const\s+char\s*\*|const\s+QString\s*&|QLatin1String|QStringView)\s*\w*\s*\)/mg) {
        print "$ARGV:$1\n";
    }' | sort -u)"
. "$root/scripts/allow-list.sh"
allow_list_finish "$found" "$allow" "Własny odczyt pola zbioru zamiast funkcji z framework/dataset/KvnDataModuleReaders.h:" \
    "Tych odczytów już nie ma; usuń je z $allow:"
