// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The bare window, loaded as Qt's own page loads a program: Qt's loader and
// emscripten fetch and compile the .wasm themselves, nothing else is done.
// Its first frame is marked as the game's page marks its own.
"use strict";

window.addEventListener("load", () => qtLoad({
    qt: {
        entryFunction: window.tombelo_entry,
        containerElements: [document.getElementById("screen")],
        onLoaded: () => requestAnimationFrame(() => requestAnimationFrame(
            () => performance.mark("first-frame"))),
    },
}));
