# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# Sourced by the tests that play the game through a real window in an X
# session, as a person would (under Wine, in a browser): they read what the
# window shows off the screen, with Tesseract, and type with xdotool. They
# set WINDOW to the window's X id, or AREA to the part of the screen that
# shows the game (WxH+X+Y), BOX to the box's part where they read it, and
# define fail MESSAGE.

# grab_screen AREA FILE: that part of the screen (WxH+X+Y) in FILE. A
# session whose screen no X root shows (a Wayland compositor's) defines its
# own before it sources this.
if ! declare -F grab_screen >/dev/null; then
    grab_screen() {
        import -window root -crop "$1" +repage "$2"
    }
fi
# press_keys KEY...: each key or chord (xdotool's names: Return, ctrl+a),
# and type_keys TEXT: the text, a key at a time, into the focused window. A
# session whose windows take their keys on another display (KWin's) defines
# its own.
if ! declare -F press_keys >/dev/null; then
    press_keys() {
        xdotool key --clearmodifiers "$@"
    }
    type_keys() {
        xdotool type --delay 50 "$1"
    }
fi

# What WINDOW (or AREA) shows, read off the screen as one line.
screen_text() {
    local area=${AREA:-}
    if [ -z "$area" ]; then
        eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
        # shellcheck disable=SC2153 # X, Y, WIDTH and HEIGHT come from xdotool.
        area=${WIDTH}x${HEIGHT}+${X}+${Y}
    fi
    # Tesseract may read a 1 of the counter as ı, l, I or |.
    read_area "$area" 6 | sed -E ':again; s/(Versuche: *[0-9]*)[ılI|]/\11/; t again'
}

# read_area AREA PSM: the text in AREA (WxH+X+Y) of the screen, as
# Tesseract's page segmentation mode PSM reads it, as one line.
read_area() {
    local shot
    shot=$(mktemp --suffix=.png)
    grab_screen "$1" "$shot"
    convert "$shot" -resize 200% "$shot"
    tesseract "$shot" - -l deu --psm "$2" 2>/dev/null | tr '\n' ' ' | sed 's/ *$//'
    rm -f "$shot"
}

# What the box shows, read off the screen; BOX is its part of the screen
# (WxH+X+Y). Its large digits read best at half their size (at their own
# size or twice it, 4 may be read as A). Selected text, light on the
# highlight's colour, is turned dark on light first: the highlight (the
# only saturated colour) becomes the background, and the light text on it
# dark.
box_text() {
    local shot w h x y
    shot=$(mktemp --suffix=.png)
    grab_screen "$BOX" "$shot"
    # The highlight's bounds, the box's focus frame (a thin line of the same
    # colour) left out, in a black frame that marks what is not it; without
    # a highlight, what is left is a pixel. (ImageMagick 7's -fx says "list"
    # first.)
    read -r w h x y < <(convert "$shot" -fx 'saturation > 0.35 ? 1 : 0' -morphology Open Square:3 \
        -bordercolor black -border 1 -trim -format '%w %h %X %Y\n' info: 2>/dev/null |
        tail -n 1) || true
    x=$((${x:-0} - 1)) y=$((${y:-0} - 1))
    if [ "${w:-0}" -gt 1 ]; then
        convert "$shot" -fx "saturation > 0.35 ? 1 :
            (i >= $x && i < $x + $w && j >= $y && j < $y + $h ? 1 - lightness : lightness)" \
            -colorspace gray "$shot" >/dev/null
    fi
    convert "$shot" -resize 50% "$shot" >/dev/null
    # As for the counter, a 1 may be read as ı, I or | (never l: the box may
    # hold a word).
    tesseract "$shot" - -l deu --psm 7 2>/dev/null | tr '\n' ' ' | sed 's/^ *//; s/ *$//' |
        sed 's/[ıI|]/1/g'
    rm -f "$shot"
}

# Waits until the box shows TEXT (exactly, blanks around it aside), for
# SECONDS (default 10) at most.
expect_box() {
    local _
    for _ in $(seq $((${2:-10} * 2))); do
        in_box=$(box_text)
        [ "$in_box" != "$1" ] || return 0
        sleep 0.5
    done
    fail "expected the box to hold '$1', read: '$in_box'"
}

# Waits until WINDOW shows TEXT (an extended regular expression), for
# SECONDS (default 10) at most; what it shows is then in $shown.
expect() {
    local _
    for _ in $(seq $((${2:-10} * 2))); do
        shown=$(screen_text)
        grep -Eq "$1" <<<"$shown" && return 0
        sleep 0.5
    done
    fail "expected /$1/ on the screen, read: $shown"
}

# Types KEYS into the focused box in place of its text.
type_over() {
    press_keys ctrl+a BackSpace
    type_keys "$1"
}

# Types KEYS into the focused box in place of its text and presses Enter.
guess() {
    type_over "$1"
    press_keys Return
}

# Pastes TEXT from the clipboard over the box's text, selected first.
paste_over() {
    printf '%s' "$1" | xclip -selection clipboard
    press_keys ctrl+a ctrl+v
}

# Pastes TEXT over the box's text and presses Enter.
paste_guess() {
    paste_over "$1"
    press_keys Return
}

# Plays the game to "Richtig!" by halving, from a counter of ATTEMPTS; each
# answer is read once the counter has moved, never the one before. The
# secret is then in $middle, the counter in $attempts.
play_to_the_end() {
    local low=1 high=1000
    attempts=$1
    while :; do
        middle=$(((low + high) / 2))
        guess "$middle"
        attempts=$((attempts + 1))
        expect "(Zu klein!|Zu gro|Richtig!).*Versuche: *$attempts\\b"
        case $shown in
        *Richtig!*) return 0 ;;
        *"Zu klein!"*) low=$((middle + 1)) ;;
        *) high=$((middle - 1)) ;;
        esac
        [ "$attempts" -lt $(($1 + 11)) ] || fail "no 'Richtig!' after $attempts answers"
    done
}
