// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Keeps the site for offline play: the first visit stores every file, later
// ones are answered from the store. A new build has a new name (the hash of
// its files), and its worker replaces the old store.
"use strict";

const STORE = "tombelo-@RELEASE@";
const FILES = ["./", "index.html", "page.js", "page.css", "qtloader.js", "tombelo.js",
               "tombelo.wasm", "manifest.webmanifest", "icon.svg", "icon-256.png",
               "favicon.png"];

self.addEventListener("install", event => {
    event.waitUntil(caches.open(STORE).then(store => store.addAll(FILES))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", event => {
    event.waitUntil(caches.keys()
                        .then(names => Promise.all(names.filter(name => name !== STORE)
                                                       .map(name => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", event => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(caches.open(STORE).then(
        store => store.match(event.request, { ignoreSearch: true })
                     .then(stored => stored || fetch(event.request))));
});
