// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "mutterscale.h"

#include <dlfcn.h>
// GLib's headers only: Qt's keywords (signals, slots) would clash with them.
#include <gio/gio.h>

namespace {

// FUNCTION, the function NAME of LIBRARY (or of a library it loaded).
template <typename F> bool Load(void* library, const char* name, F*& function) {
    function = reinterpret_cast<F*>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

bool XwaylandIsScaledUp() {
    // GIO is loaded only here, on GNOME on Wayland: linked, it and what it
    // needs would be loaded at every start, on every desktop. It stays
    // loaded: GObject's types cannot be unloaded.
    void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (gio == nullptr)
        return false;
    decltype(g_settings_schema_source_get_default)* default_source = nullptr;
    decltype(g_settings_schema_source_lookup)* lookup = nullptr;
    decltype(g_settings_schema_has_key)* has_key = nullptr;
    decltype(g_settings_schema_unref)* unref_schema = nullptr;
    decltype(g_settings_new)* new_settings = nullptr;
    decltype(g_settings_get_strv)* get_strv = nullptr;
    decltype(g_strv_contains)* contains = nullptr;
    decltype(g_strfreev)* free_strv = nullptr;
    decltype(g_object_unref)* unref = nullptr;
    if (!Load(gio, "g_settings_schema_source_get_default", default_source) ||
        !Load(gio, "g_settings_schema_source_lookup", lookup) ||
        !Load(gio, "g_settings_schema_has_key", has_key) ||
        !Load(gio, "g_settings_schema_unref", unref_schema) ||
        !Load(gio, "g_settings_new", new_settings) || !Load(gio, "g_settings_get_strv", get_strv) ||
        !Load(gio, "g_strv_contains", contains) || !Load(gio, "g_strfreev", free_strv) ||
        !Load(gio, "g_object_unref", unref))
        return false;

    // g_settings_new aborts the program for a schema that is not installed.
    GSettingsSchemaSource* source = default_source();
    if (source == nullptr)
        return false;
    GSettingsSchema* schema = lookup(source, "org.gnome.mutter", TRUE);
    if (schema == nullptr)
        return false;
    const bool known = has_key(schema, "experimental-features");
    unref_schema(schema);
    if (!known)
        return false;
    GSettings* settings = new_settings("org.gnome.mutter");
    gchar** features = get_strv(settings, "experimental-features");
    const bool scaled_up = contains(features, "scale-monitor-framebuffer") &&
                           !contains(features, "xwayland-native-scaling");
    free_strv(features);
    unref(settings);
    return scaled_up;
}
