// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Loads the game into the page: the download's progress, a German message
// where the browser cannot run it, and the service worker that lets it play
// offline after the first visit.
"use strict";

function showProblem(text) {
    document.getElementById("status").textContent = text;
    document.getElementById("status").className = "problem";
    document.getElementById("progress").hidden = true;
}

function hasWebGl() {
    const canvas = document.createElement("canvas");
    return Boolean(canvas.getContext("webgl2") || canvas.getContext("webgl"));
}

// The game's WebAssembly, fetched with its progress shown: the page knows
// its size, whatever encoding the server sends it in.
async function fetchGame(progress) {
    const total = Number(document.getElementById("game").dataset.wasmBytes);
    const response = await fetch("tombelo.wasm");
    if (!response.ok)
        throw new Error(`tombelo.wasm: ${response.status}`);
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
        const { done, value } = await reader.read();
        if (done)
            break;
        chunks.push(value);
        received += value.length;
        progress.value = Math.min(received / total, 1);
    }
    return WebAssembly.compile(await new Blob(chunks).arrayBuffer());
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

async function start() {
    if (typeof WebAssembly !== "object") {
        showProblem("Dieser Browser kann Tombelo nicht ausführen: ihm fehlt WebAssembly.");
        return;
    }
    if (!hasWebGl()) {
        showProblem("Dieser Browser kann Tombelo nicht zeigen: WebGL ist ausgeschaltet " +
                    "oder fehlt.");
        return;
    }
    const game = document.getElementById("game");
    const loading = document.getElementById("loading");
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
                    // The frame after next has the window in it: what the
                    // benchmark measures.
                    requestAnimationFrame(() => requestAnimationFrame(
                        () => performance.mark("first-frame")));
                    // Stored for offline play once the game shows, so that
                    // storing it does not slow its first download.
                    if ("serviceWorker" in navigator)
                        navigator.serviceWorker.register("service-worker.js")
                            .catch(console.error);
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
