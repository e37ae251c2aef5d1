// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Keeps the site for offline play: the first visit stores every file, later
// ones are answered from the store. A new release has a store of its own
// (named after its files' hashes), filled whole before its worker may take
// over, and it takes over only when the page asks (page.js), so that no load
// mixes two releases.
"use strict";

const STORE = "tombelo-@RELEASE@";
// Each file of this release, with the hash of its content.
const FILES = @FILES@;

// From the server, not the browser's HTTP cache, which may still hold an
// older release; the hash refuses a file of any other release, such as one
// the server has put up meanwhile. All or nothing.
async function storeRelease() {
    const responses = await Promise.all(FILES.map(async ([path, integrity]) => {
        const response = await fetch(new Request(path, { cache: "no-cache", integrity }));
        if (!response.ok)
            throw new Error(`${path}: ${response.status}`);
        return [path, response];
    }));
    const store = await caches.open(STORE);
    try {
        await Promise.all(responses.map(([path, response]) => store.put(path, response)));
    } catch (error) {
        await caches.delete(STORE);
        throw error;
    }
}

self.addEventListener("install", event => event.waitUntil(storeRelease()));

self.addEventListener("message", event => {
    if (event.data === "take-over")
        self.skipWaiting();
});

self.addEventListener("activate", event => {
    event.waitUntil(caches.keys().then(names => Promise.all(
        names.filter(name => name !== STORE).map(name => caches.delete(name)))));
});

self.addEventListener("fetch", event => {
    if (event.request.method !== "GET")
        return;
    event.respondWith(caches.open(STORE).then(
        store => store.match(event.request, { ignoreSearch: true })
                     .then(stored => stored || fetch(event.request))));
});
