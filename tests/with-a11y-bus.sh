#!/bin/sh
# Runs a command in a new D-Bus session whose accessibility bus is switched on,
# as it is while a screen reader runs.
exec dbus-run-session -- sh -c '
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null &&
    exec "$@"' sh "$@"
