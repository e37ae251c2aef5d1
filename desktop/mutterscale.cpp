// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "mutterscale.h"

// GLib's headers only: Qt's keywords (signals, slots) would clash with them.
#include <gio/gio.h>

bool XwaylandIsScaledUp() {
    // g_settings_new aborts the program for a schema that is not installed.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.mutter", TRUE);
    if (schema == nullptr)
        return false;
    const bool known = g_settings_schema_has_key(schema, "experimental-features");
    g_settings_schema_unref(schema);
    if (!known)
        return false;
    GSettings* settings = g_settings_new("org.gnome.mutter");
    gchar** features = g_settings_get_strv(settings, "experimental-features");
    const bool scaled_up = g_strv_contains(features, "scale-monitor-framebuffer") &&
                           !g_strv_contains(features, "xwayland-native-scaling");
    g_strfreev(features);
    g_object_unref(settings);
    return scaled_up;
}
