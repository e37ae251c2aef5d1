#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Each text and program file in SITE precompressed beside itself, as .br
# and .gz, for any host that serves them (see the README); the same bytes
# at each run.
#
#   compress.sh SITE
set -euo pipefail
site=$1
rm -f "$site"/*.br "$site"/*.gz
for file in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.wasm "$site"/*.svg \
    "$site"/*.webmanifest; do
    [ -e "$file" ] || continue
    brotli --best --keep --force "$file"
    gzip --best --keep --force --no-name "$file"
done
