// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Loads the game into the page: the download's progress, a German message
// where the browser cannot run it, and the service worker that lets it play
// offline after the first visit and offers each new release.
"use strict";

// This release's mark (seal.sh), which the page's own files carry.
const release = new URL(document.currentScript.src).search;

// The message takes the loading text's place.
function showProblem(text) {
    document.getElementById("status").textContent = text;
    document.getElementById("status").className = "problem";
    document.getElementById("progress").hidden = true;
}

// The game's WebAssembly, compiled while it downloads, its progress shown
// as the bytes pass: the page knows its size, whatever encoding the server
// sends it in.
async function fetchGame(progress) {
    const total = Number(document.getElementById("game").dataset.wasmBytes);
    const response = await fetch(`tombelo.wasm${release}`);
    if (!response.ok)
        throw new Error(`tombelo.wasm: ${response.status}`);
    let received = 0;
    const counted = response.body.pipeThrough(new TransformStream({
        transform(chunk, stream) {
            received += chunk.length;
            progress.value = Math.min(received / total, 1);
            stream.enqueue(chunk);
        },
    }));
    const passed = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
    if (!WebAssembly.compileStreaming)
        return WebAssembly.compile(await passed.arrayBuffer());
    return WebAssembly.compileStreaming(passed);
}

// Qt types through a hidden input element of its own, which brings up a
// phone's on-screen keyboard; the page has none of its own. The game's one
// box takes digits, so that keyboard shows digits (a paste still brings any
// text).
function askForDigitKeyboards() {
    const digits = () => {
        for (const input of document.querySelectorAll("input"))
            input.inputMode = "numeric";
    };
    digits();
    new MutationObserver(digits).observe(document.body, { childList: true });
}

// Qt's page has a hidden button that turns its accessibility layer on, for
// screen readers to find; its label is English, the page German. Qt makes
// it in a shadow root of its own, once it shows the window.
function germanScreenReaderSwitch(game) {
    const label = "Bildschirmleser einschalten";
    const watched = new Set();
    const relabel = () => {
        for (const host of game.querySelectorAll("*")) {
            const root = host.shadowRoot;
            if (!root)
                continue;
            if (!watched.has(root)) {
                watched.add(root);
                new MutationObserver(relabel).observe(root, { childList: true, subtree: true });
            }
            for (const button of root.querySelectorAll(
                     "button.hidden-visually-read-by-screen-reader")) {
                if (button.textContent !== label)
                    button.textContent = label;
            }
        }
    };
    relabel();
    new MutationObserver(relabel).observe(game, { childList: true, subtree: true });
}

// A new release is stored whole by its own worker while this one keeps
// answering from the old store, so no load mixes two releases. Once it is
// stored, the page offers it; taking it loads the page again from the new
// store. Left alone, it comes at the next visit after the page is closed.
function offerNewReleases(registration) {
    const offer = worker => {
        // The first visit's worker is no new release.
        if (!navigator.serviceWorker.controller)
            return;
        document.getElementById("update").hidden = false;
        document.getElementById("update-now").onclick = () => {
            navigator.serviceWorker.addEventListener("controllerchange",
                                                     () => location.reload());
            worker.postMessage("take-over");
        };
    };
    const whenStored = worker => worker.addEventListener("statechange", () => {
        if (worker.state === "installed")
            offer(worker);
    });
    if (registration.waiting)
        offer(registration.waiting);
    else if (registration.installing)
        whenStored(registration.installing);
    registration.addEventListener("updatefound", () => whenStored(registration.installing));
}

async function start() {
    if (typeof WebAssembly !== "object") {
        showProblem("Dieser Browser kann Tombelo nicht ausführen: ihm fehlt WebAssembly.");
        return;
    }
    const game = document.getElementById("game");
    const loading = document.getElementById("loading");
    germanScreenReaderSwitch(game);
    try {
        await qtLoad({
            qt: {
                module: fetchGame(document.getElementById("progress")),
                entryFunction: window.tombelo_entry,
                containerElements: [game],
                onLoaded: () => {
                    askForDigitKeyboards();
                    loading.hidden = true;
                    game.style.display = "block";
                    document.getElementById("announcer").textContent = "Tombelo ist bereit.";
                    // The frame after next has the window in it: what the
                    // benchmark measures. Only then is the game stored for
                    // offline play, so that storing it slows neither its
                    // download nor its first frame.
                    requestAnimationFrame(() => requestAnimationFrame(() => {
                        performance.mark("first-frame");
                        if ("serviceWorker" in navigator)
                            navigator.serviceWorker.register("service-worker.js")
                                .then(offerNewReleases).catch(console.error);
                    }));
                },
                onExit: () => {
                    game.style.display = "none";
                    loading.hidden = false;
                    showProblem("Tombelo wurde beendet. Laden Sie die Seite neu, um " +
                                "weiterzuspielen.");
                },
            },
        });
    } catch (error) {
        console.error(error);
        showProblem("Tombelo konnte nicht geladen werden. Bitte laden Sie die Seite neu.");
    }
}

window.addEventListener("load", start);
