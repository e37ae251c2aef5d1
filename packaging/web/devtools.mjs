// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Drives a Chromium that listens for DevTools on 127.0.0.1:PORT
// (--remote-debugging-port) for what a screen shot cannot show: a phone's
// viewport and touch, the browser's accessibility tree and the page's own
// timing. Node 20 has WebSocket behind --experimental-websocket.
//
//   node --experimental-websocket devtools.mjs PORT phone URL
//       the page as a phone shows it: the whole window within the screen's
//       width, a tap on the box brings up a keyboard of digits, and a guess
//       typed there is answered, as the accessibility tree tells it (and
//       first, that the page compiled the game as it downloaded); then
//       a whole game and the start of the next, all within the memory
//       ceiling that the game's WebAssembly declares, at most 512 MiB
//   node --experimental-websocket devtools.mjs PORT first-frames ROUNDS LINK URL...
//       milliseconds from navigation to the first frame of each URL, a
//       line each: "URL MS", every load a first visit, over LINK:
//       loopback as it is, or slow-4g (1.6 Mbit/s down, 750 kbit/s up,
//       150 ms latency, the processor 4 times slower)
//   (phone first checks the page's parts for a screen reader: the
//   progress bar's name, the message alone without JavaScript, the
//   readiness said once loaded, Qt's screen-reader switch in German)
//   node --experimental-websocket devtools.mjs PORT update URL LIVE A B
//       a returning player meets a new release: the server serves the
//       folder that the link LIVE names, release A, visited twice; then
//       LIVE is turned to B, and the page loaded until B arrives: the
//       first load leaves the page's offer of B, the second takes it.
//       Every file each load gets must be of one release, the offer must
//       come at each load, and taking it must bring B.
"use strict";

import { createHash } from "node:crypto";
import { readdirSync, readFileSync, renameSync, symlinkSync } from "node:fs";

const [port, command, url] = process.argv.slice(2);

function fail(message) {
    console.error(`devtools ${command}: ${message}`);
    process.exit(1);
}

// The DevTools connection at ADDRESS: a function that sends a command (to
// the session SESSION, where given) and returns its result.
async function connect(address) {
    const socket = new WebSocket(address);
    await new Promise((resolve, reject) => {
        socket.onopen = resolve;
        socket.onerror = reject;
    });
    const waiting = new Map();
    const listeners = new Map();
    let last = 0;
    socket.onmessage = message => {
        const reply = JSON.parse(message.data);
        if (waiting.has(reply.id)) {
            waiting.get(reply.id)(reply);
            waiting.delete(reply.id);
        }
        for (const listener of listeners.get(reply.method) ?? [])
            listener(reply.params, reply.sessionId);
    };
    const send = (method, params = {}, session = undefined) => new Promise((resolve, reject) => {
        const id = ++last;
        waiting.set(id, reply => reply.error ? reject(new Error(`${method}: ${reply.error.message}`))
                                             : resolve(reply.result));
        socket.send(JSON.stringify({ id, method, params, sessionId: session }));
    });
    // on(EVENT, LISTENER): LISTENER(params, session) for each EVENT.
    send.on = (event, listener) => listeners.set(event, [...(listeners.get(event) ?? []), listener]);
    return send;
}

// The page the browser shows.
async function connectToPage() {
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find(target => target.type === "page");
    if (!page)
        fail("the browser shows no page");
    return connect(page.webSocketDebuggerUrl);
}

async function evaluate(send, expression) {
    const { result, exceptionDetails } =
        await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails)
        fail(`${expression}: ${exceptionDetails.text}`);
    return result.value;
}

// Waits until EXPRESSION is true in the page, for SECONDS at most.
async function until(send, expression, seconds, what) {
    for (let waited = 0; waited < seconds * 1000; waited += 100) {
        if (await evaluate(send, expression))
            return;
        await new Promise(resolve => setTimeout(resolve, 100));
    }
    fail(`${what} did not happen within ${seconds} s`);
}

const shown = "document.getElementById('game').style.display === 'block'";

// What the page tells a screen reader beside the game: without
// JavaScript only its message, while loading a named bar, once loaded that
// the game is ready, and Qt's switch for screen readers in German.
async function forEveryone(send) {
    await send("Emulation.setScriptExecutionDisabled", { value: true });
    await send("Page.navigate", { url });
    await until(send, "document.readyState === 'complete'", 10, "the page's loading");
    const withoutScript = await evaluate(send, `[
        getComputedStyle(document.getElementById('loading')).display,
        document.querySelector('main > p.problem, noscript')?.textContent ?? '',
        document.getElementById('progress').getAttribute('aria-label')]`);
    await send("Emulation.setScriptExecutionDisabled", { value: false });
    if (withoutScript[0] !== "none")
        fail("without JavaScript the loading text still shows");
    if (withoutScript[2] !== "Tombelo wird geladen")
        fail(`the progress bar is named "${withoutScript[2]}"`);
    console.log('without JavaScript, only the message shows; the bar is named "Tombelo wird geladen"');
    await send("Page.navigate", { url });
    await until(send, shown, 60, "the game's showing");
    const ready = await evaluate(send, "document.getElementById('announcer').textContent");
    if (ready !== "Tombelo ist bereit.")
        fail(`once loaded, the live region holds "${ready}"`);
    const switches = await evaluate(send, `[...document.getElementById('game').querySelectorAll('*')]
        .filter(host => host.shadowRoot)
        .flatMap(host => [...host.shadowRoot.querySelectorAll('button')])
        .map(button => button.textContent)`);
    if (switches.length === 0 || switches.some(text => text !== "Bildschirmleser einschalten"))
        fail(`Qt's buttons for screen readers read ${JSON.stringify(switches)}`);
    console.log(`once loaded, "${ready}"; Qt's switch for screen readers: "${switches[0]}"`);
}

// The memory limits that the WebAssembly module BYTES declares for the
// memory it defines, in bytes: { initial, maximum } (maximum undefined where
// it declares none).
function declaredMemory(bytes) {
    let at = 8;
    const number = () => {
        let value = 0;
        for (let shift = 0; ; shift += 7) {
            const byte = bytes[at++];
            value += (byte & 0x7f) * 2 ** shift;
            if (byte < 0x80)
                return value;
        }
    };
    const page = 65536;
    while (at < bytes.length) {
        const section = bytes[at++];
        const size = number();
        if (section === 5) {
            number(); // one memory
            const flags = number();
            const initial = number() * page;
            return { initial, maximum: flags & 1 ? number() * page : undefined };
        }
        at += size;
    }
    fail("the game's WebAssembly defines no memory");
}

// How the page compiles the game's WebAssembly, and its memory, kept where
// the page can be asked for them.
const watchWebAssembly = `(() => {
    window.compiled = [];
    for (const name of ["compile", "compileStreaming"]) {
        const original = WebAssembly[name];
        WebAssembly[name] = function (...args) {
            window.compiled.push(name);
            return original.apply(this, args);
        };
    }
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async function (...args) {
        const made = await instantiate.apply(this, args);
        const instance = made instanceof WebAssembly.Instance ? made : made.instance;
        window.gameMemory = Object.values(instance.exports)
            .find(value => value instanceof WebAssembly.Memory);
        return made;
    };
})()`;

const mebibytes = bytes => `${(bytes / 2 ** 20).toFixed(0)} MiB`;

async function phone(send) {
    // A phone of 390 by 844 CSS pixels at three device pixels to one, with
    // touch and no mouse.
    await send("Emulation.setDeviceMetricsOverride",
               { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    // A headless page has no focus of its own; a phone's page in front has.
    await send("Emulation.setFocusEmulationEnabled", { enabled: true });
    await send("Page.addScriptToEvaluateOnNewDocument", { source: watchWebAssembly });
    await send("Page.navigate", { url });
    await until(send, shown, 60, "the game's showing");
    // Compiled as it downloads, the bar full once it has.
    const [compiled, progress] = await evaluate(
        send, "[window.compiled, document.getElementById('progress').value]");
    if (compiled.join() !== "compileStreaming" || progress !== 1)
        fail(`the page compiled the game with ${JSON.stringify(compiled)}, ` +
             `its progress bar at ${progress}`);
    console.log("the game compiled while it downloaded (compileStreaming), the bar full");
    const layout = await evaluate(send, `(() => {
        const game = document.getElementById('game').getBoundingClientRect();
        return { left: game.left, right: game.right, top: game.top,
                 width: visualViewport.width, scale: visualViewport.scale };
    })()`);
    if (layout.right - layout.left !== 541 || layout.left < 0 || layout.right > layout.width)
        fail(`the window reaches from ${layout.left} to ${layout.right} in a screen ` +
             `${layout.width} wide`);
    console.log(`the window fits the phone: ${layout.right - layout.left} of ` +
                `${layout.width} CSS pixels, shown at ${layout.scale.toFixed(2)}`);

    // A tap on the box; DevTools takes the point in the page's CSS pixels,
    // whatever the scale it is shown at.
    const box = { x: layout.left + 279, y: layout.top + 148 };
    await send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [box] });
    await send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await until(send, "document.activeElement?.tagName === 'INPUT'", 10,
                "the on-screen keyboard's input taking the focus");
    const mode = await evaluate(send, "document.activeElement.inputMode");
    if (mode !== "numeric")
        fail(`the on-screen keyboard is of kind "${mode}", not digits`);
    console.log("a tap on the box brings up the keyboard of digits");

    // Digits as an on-screen keyboard sends them, then its Enter; the
    // answer, as the page's live region says it.
    const announced = "document.getElementById('announcer').textContent";
    // The page marks the same answer twice with a no-break space.
    const answerIn = text => text.replace(/\u00a0/g, "").trim();
    const answers = /^(Zu klein!|Zu groß|Richtig!)$/;
    const press = async (key, code, keyCode, modifiers = 0) => {
        for (const type of ["keyDown", "keyUp"])
            await send("Input.dispatchKeyEvent",
                       { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
    };
    const guess = async number => {
        const before = await evaluate(send, announced);
        await send("Input.insertText", { text: String(number) });
        await press("Enter", "Enter", 13);
        await until(send, `${announced} !== ${JSON.stringify(before)}`, 10,
                    `the answer to ${number}`);
        return answerIn(await evaluate(send, announced));
    };
    let answer = await guess(500);
    // The same answer, as a screen reader finds it: the text in the live
    // region of the accessibility tree.
    const { nodes } = await send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map(node => [node.nodeId, node]));
    const textOf = node => node.role?.value === "StaticText"
        ? node.name?.value ?? ""
        : (node.childIds ?? []).map(id => byId.has(id) ? textOf(byId.get(id)) : "").join("");
    const region = nodes.find(node => node.properties?.some(
        property => property.name === "live" && property.value.value === "polite"));
    const spoken = region ? answerIn(textOf(region)) : "";
    if (!answers.test(answer) || spoken !== answer)
        fail(`to 500 the page says "${answer}", its accessibility tree's live region ` +
             `"${spoken}"`);
    console.log(`the answer, in the accessibility tree's live region: "${spoken}"`);

    // The rest of the game, halving the range; then Alt+N and a guess of the
    // next game.
    let [low, high, guessed, guesses] = [1, 1000, 500, 1];
    while (answer !== "Richtig!") {
        if (answer === "Zu klein!")
            low = guessed + 1;
        else if (answer === "Zu groß")
            high = guessed - 1;
        else
            fail(`to ${guessed} the page says "${answer}"`);
        if (low > high || ++guesses > 10)
            fail(`no number is left after ${guesses - 1} guesses`);
        guessed = Math.floor((low + high) / 2);
        answer = await guess(guessed);
    }
    await press("n", "KeyN", 78, 1);
    const next = await guess(500);
    if (!answers.test(next))
        fail(`after Alt+N, to 500 the page says "${next}"`);
    console.log(`a whole game: ${guessed} found in ${guesses} guesses; after Alt+N, 500 is "${next}"`);

    const wasm = new Uint8Array(await (await fetch(new URL("tombelo.wasm", url))).arrayBuffer());
    const { initial, maximum } = declaredMemory(wasm);
    const used = await evaluate(send, "window.gameMemory?.buffer.byteLength ?? 0");
    if (maximum === undefined || maximum > 512 * 2 ** 20)
        fail(`the game's memory may grow to ${maximum === undefined ? "4 GiB" : mebibytes(maximum)}` +
             ` (it took ${mebibytes(used)})`);
    if (used === 0)
        fail("the page never made the game's memory");
    // Room to spare: half the ceiling at most.
    if (used > maximum / 2)
        fail(`the game took ${mebibytes(used)} of its memory, more than half its ceiling of ` +
             mebibytes(maximum));
    console.log(`its memory: ${mebibytes(used)} after the game, from ${mebibytes(initial)} at ` +
                `first, within a ceiling of ${mebibytes(maximum)}`);
}

// The links first-frames measures over: what DevTools is told of each.
const links = {
    "loopback": null,
    "slow-4g": {
        network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                   uploadThroughput: 750e3 / 8 },
        cpuSlowdown: 4,
    },
};

// Milliseconds from navigation to the first frame of each of URLS over
// LINK, in turn for ROUNDS rounds, the order swapped each round; every load
// a first visit, in a browser context of its own (empty caches), in one
// browser.
async function firstFrames(rounds, link, urls) {
    if (!(link in links))
        fail(`no such link: ${link} (${Object.keys(links).join(", ")})`);
    const { webSocketDebuggerUrl } =
        await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
    const send = await connect(webSocketDebuggerUrl);
    const mark = "performance.getEntriesByName('first-frame')";
    for (let round = 0; round < rounds; ++round) {
        const order = round % 2 ? [...urls].reverse() : urls;
        for (const url of order) {
            const { browserContextId } = await send("Target.createBrowserContext");
            const { targetId } = await send("Target.createTarget",
                                            { url: "about:blank", browserContextId });
            const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
            const inPage = (method, params) => send(method, params, sessionId);
            await inPage("Page.enable");
            await inPage("Runtime.enable");
            if (links[link]) {
                await inPage("Network.enable");
                await inPage("Network.emulateNetworkConditions", links[link].network);
                await inPage("Emulation.setCPUThrottlingRate", { rate: links[link].cpuSlowdown });
            }
            await inPage("Page.navigate", { url });
            await until(inPage, `${mark}.length > 0`, 120, "the first frame");
            console.log(`${url} ${Math.round(await evaluate(inPage, `${mark}[0].startTime`))}`);
            await send("Target.disposeBrowserContext", { browserContextId });
        }
    }
}

// Which release each file's content is from: "A", "B", or "neither".
function releasesOf(folders) {
    const hash = bytes => createHash("sha256").update(bytes).digest("hex");
    const known = new Map();
    for (const [name, folder] of Object.entries(folders)) {
        for (const file of readdirSync(folder)) {
            if (!/\.(br|gz)$/.test(file))
                known.set(hash(readFileSync(`${folder}/${file}`)), `${name} (${file})`);
        }
    }
    return bytes => known.get(hash(bytes)) ?? "neither";
}

async function update([live, a, b]) {
    const releaseOf = releasesOf({ A: a, B: b });
    const { webSocketDebuggerUrl } =
        await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
    const browser = await connect(webSocketDebuggerUrl);
    const { browserContextId } = await browser("Target.createBrowserContext");
    const { targetId } = await browser("Target.createTarget", { url: "about:blank", browserContextId });
    const { sessionId } = await browser("Target.attachToTarget", { targetId, flatten: true });
    const send = (method, params) => browser(method, params, sessionId);
    await send("Page.enable");
    await send("Runtime.enable");
    await send("Network.enable", { maxTotalBufferSize: 100e6, maxResourceBufferSize: 20e6 });

    // What each load got, file by file, as the page received it (from the
    // service worker's store or the server); the worker's own script aside.
    const urls = new Map();
    let received = [];
    browser.on("Network.responseReceived", ({ requestId, response }, session) => {
        if (session === sessionId && /^https?:/.test(response.url) &&
            !response.url.endsWith("/service-worker.js"))
            urls.set(requestId, response.url);
    });
    browser.on("Network.loadingFinished", ({ requestId }, session) => {
        if (session !== sessionId || !urls.has(requestId))
            return;
        const file = urls.get(requestId);
        received.push(send("Network.getResponseBody", { requestId }).then(
            ({ body, base64Encoded }) =>
                [file, releaseOf(Buffer.from(body, base64Encoded ? "base64" : "utf8"))],
            error => [file, `unread (${error.message})`]));
    });
    // The files a load got, once the game shows and the page has asked for
    // all it asks for (its icons come last).
    const filesOf = async loading => {
        // Gone with the page the load replaces.
        await evaluate(send, "window.replaced = true");
        received = [];
        await loading();
        await until(send, `!window.replaced && ${shown}`, 60, "the game's showing");
        await new Promise(resolve => setTimeout(resolve, 1000));
        return new Map(await Promise.all(received));
    };
    const load = () => filesOf(() => send("Page.navigate", { url }));

    const describe = releases => [...releases].map(([file, release]) =>
        `${new URL(file).pathname} ${release}`).join(", ");
    const only = releases => {
        const names = new Set([...releases.values()].map(release => release.split(" ")[0]));
        if (names.size !== 1)
            fail(`a load got files of more than one release: ${describe(releases)}`);
        return [...names][0];
    };

    // The first visit stores the site; the second is answered from the store.
    let release = only(await load());
    if (release !== "A")
        fail(`the first visit of release A got ${release}`);
    await until(send, "caches.keys().then(names => names.length > 0)", 30,
                "the service worker's storing the site");
    release = only(await load());
    if (release !== "A" || !await evaluate(send, "navigator.serviceWorker.controller !== null"))
        fail(`the second visit of release A got ${release}, not from the service worker`);
    console.log("release A visited twice, the second time from its service worker's store");

    const turned = `${live}.next`;
    symlinkSync(b, turned);
    renameSync(turned, live);
    const offered = "!document.getElementById('update').hidden";
    for (let loadNumber = 1; loadNumber <= 4; ++loadNumber) {
        release = only(await load());
        console.log(`load ${loadNumber} after B was put up: release ${release}`);
        // Arriving unasked is as good as offered, if it comes as soon.
        if (release === "B") {
            if (loadNumber > 1)
                fail(`B arrived only at load ${loadNumber}`);
            return;
        }
        // Offered once B is stored; taken, the page loads again.
        await until(send, offered, 30, `the offer of B at load ${loadNumber}`);
        if (loadNumber === 1) {
            console.log("  B offered; this load is left without taking it");
            continue;
        }
        console.log("  B offered, and taken");
        const taken = only(await filesOf(() => evaluate(
            send, "document.getElementById('update-now').click()")));
        console.log(`load ${loadNumber + 1}, once taken: release ${taken}`);
        if (taken !== "B")
            fail(`taking the offer brought release ${taken}`);
        return;
    }
    fail("B never arrived");
}

if (command === "phone") {
    const send = await connectToPage();
    await send("Page.enable");
    await send("Runtime.enable");
    await forEveryone(send);
    await phone(send);
} else if (command === "first-frames") {
    await firstFrames(Number(url), process.argv[5], process.argv.slice(6));
} else if (command === "update") {
    await update(process.argv.slice(5));
} else {
    fail("commands: phone, first-frames, update");
}
process.exit(0);
