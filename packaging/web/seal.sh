#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Makes the files in SITE a release: the page told the game's size (for its
# progress), its files named with the release's mark (page.css?r=MARK), the
# service worker written with every file's hash and a store named after
# them, and each text and program file precompressed beside itself as .br
# and .gz. Run again after a file changes.
#
#   seal.sh SITE
set -euo pipefail
site=$1
cd "$(dirname "$0")/../.."

wasm_bytes=$(stat -c %s "$site/tombelo.wasm")
sed -i "s/data-wasm-bytes=\"[^\"]*\"/data-wasm-bytes=\"$wasm_bytes\"/" "$site/index.html"
python3 - "$site" <<'PY'
import base64, hashlib, json, re, sys
site = sys.argv[1]
files = ["index.html", "page.js", "page.css", "qtloader.js", "tombelo.js", "tombelo.wasm",
         "manifest.webmanifest", "icon.svg", "icon-256.png", "favicon.png"]
def integrity(name):
    with open(f"{site}/{name}", "rb") as file:
        return "sha256-" + base64.b64encode(hashlib.sha256(file.read()).digest()).decode()
# A browser may keep a file in its memory by its address, past the service
# worker, so each release asks for its files at addresses of its own.
mark = hashlib.sha256(json.dumps([integrity(name) for name in files[1:]]).encode()).hexdigest()[:16]
with open(f"{site}/index.html") as page:
    text = page.read()
named = "|".join(re.escape(name) for name in files[1:])
text = re.sub(rf'(href|src)="({named})(\?r=[0-9a-f]*)?"', rf'\1="\2?r={mark}"', text)
with open(f"{site}/index.html", "w") as page:
    page.write(text)
# The page's own address is index.html too.
entries = [[name, integrity(name)] for name in files] + [["./", integrity("index.html")]]
release = hashlib.sha256(json.dumps(entries).encode()).hexdigest()[:16]
listed = "[\n" + ",\n".join(f"    {json.dumps(entry)}" for entry in entries) + ",\n]"
with open("packaging/web/service-worker.js") as template:
    text = template.read()
with open(f"{site}/service-worker.js", "w") as out:
    out.write(text.replace("@RELEASE@", release).replace("@FILES@", listed))
PY
bash packaging/web/compress.sh "$site"
