#!/usr/bin/python3
# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

"""Presses keys in KWin's Wayland session, as its own keyboard would.

Usage: fake-input.py KEY...
Each KEY is a key or a chord in xdotool's names: 5, n, Return, BackSpace,
ctrl+a, alt+n. The keys go to the window that has the focus.

KWin takes no X11 test input to a Wayland window, and has no virtual
keyboard; its own fake input does it (org_kde_kwin_fake_input, the
protocol KDE Connect uses). It speaks the Wayland wire protocol itself: a
test needs no library for six requests.
"""

import os
import socket
import struct
import sys
import time

# Linux's input event codes (linux/input-event-codes.h).
CODES = {"ctrl": 29, "alt": 56, "shift": 42, "Return": 28, "BackSpace": 14, "Tab": 15,
         "Escape": 1, "space": 57}
CODES.update({str(digit): code for digit, code in zip("1234567890", range(2, 12))})
CODES.update({letter: code for letters, first in (("qwertyuiop", 16), ("asdfghjkl", 30),
                                                    ("zxcvbnm", 44))
              for letter, code in zip(letters, range(first, first + len(letters)))})

DISPLAY = 1


class Wayland:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.pending = b""
        self.last_id = DISPLAY

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def request(self, object_id, opcode, *args):
        body = b""
        for arg in args:
            if isinstance(arg, str):
                text = arg.encode() + b"\0"
                body += struct.pack("=I", len(text)) + text + b"\0" * (-len(text) % 4)
            else:
                body += struct.pack("=I", arg)
        self.socket.sendall(struct.pack("=II", object_id, (8 + len(body)) << 16 | opcode) + body)

    def events(self):
        """Yields (object, opcode, body) for each event, as they come."""
        while True:
            while len(self.pending) >= 8:
                object_id, size_opcode = struct.unpack("=II", self.pending[:8])
                size = size_opcode >> 16
                if len(self.pending) < size:
                    break
                body, self.pending = self.pending[8:size], self.pending[size:]
                yield object_id, size_opcode & 0xFFFF, body
            data = self.socket.recv(65536)
            if not data:
                sys.exit("fake-input: KWin closed the connection")
            self.pending += data

    def roundtrip(self, on_event=lambda *event: None):
        """Waits until KWin has handled every request sent, passing on each
        event that comes before."""
        callback = self.new_id()
        self.request(DISPLAY, 0, callback)  # wl_display.sync
        for object_id, opcode, body in self.events():
            if object_id == callback:
                return
            if object_id == DISPLAY and opcode == 0:  # wl_display.error
                sys.exit(f"fake-input: KWin says: {string_at(body, 8)}")
            on_event(object_id, opcode, body)


def string_at(body, offset):
    length = struct.unpack_from("=I", body, offset)[0]
    return body[offset + 4:offset + 4 + length - 1].decode()


def main(keys):
    chords = [key.split("+") for key in keys]
    unknown = [name for chord in chords for name in chord if name not in CODES]
    if not keys or unknown:
        sys.exit(f"usage: fake-input.py KEY... (not known: {' '.join(unknown)})")
    wayland = Wayland()
    registry = wayland.new_id()
    wayland.request(DISPLAY, 1, registry)  # wl_display.get_registry
    found = {}

    def on_global(object_id, opcode, body):
        if object_id == registry and opcode == 0:  # wl_registry.global
            name = struct.unpack_from("=I", body)[0]
            interface = string_at(body, 4)
            found[interface] = (name, struct.unpack_from("=I", body, len(body) - 4)[0])

    wayland.roundtrip(on_global)
    if "org_kde_kwin_fake_input" not in found:
        sys.exit("fake-input: KWin offers no org_kde_kwin_fake_input")
    name, version = found["org_kde_kwin_fake_input"]
    if version < 4:
        sys.exit(f"fake-input: KWin's fake input is version {version}, without keys")
    fake_input = wayland.new_id()
    wayland.request(registry, 0, name, "org_kde_kwin_fake_input", 4, fake_input)  # bind
    wayland.request(fake_input, 0, "Tombelo's tests", "to play the game")  # authenticate
    for chord in chords:
        for key in chord:
            wayland.request(fake_input, 10, CODES[key], 1)  # keyboard_key, pressed
        for key in reversed(chord):
            wayland.request(fake_input, 10, CODES[key], 0)  # released
        # A key at a time, as a hand types: a program reads each press.
        time.sleep(0.05)
    wayland.roundtrip()


if __name__ == "__main__":
    main(sys.argv[1:])
