// SPDX-FileCopyrightText: 2027 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// Which platform the game asks Qt for: X11 through Xwayland on GNOME on
// Wayland, where mutter would otherwise place the window (at the top left,
// or from GNOME 48 in the middle only while it is alone), unless mutter
// would blur an X11 window; Qt's own choice everywhere else.

// GLib's headers before Qt's, whose keywords they would meet.
#include <gio/gio.h>

#include "mutterscale.h"
#include "platform.h"

#include <QTest>
#include <map>

namespace {

using Environment = std::map<std::string, std::string>;

EnvironmentReader ReaderOf(const Environment& environment) {
    return [environment](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? std::string() : found->second;
    };
}

const Environment kGnomeWayland{
    {"XDG_CURRENT_DESKTOP", "GNOME"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};

// Mutter's settings as GSettings knows them; null where none are installed.
GSettingsSchema* MutterSchema() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source ? g_settings_schema_source_lookup(source, "org.gnome.mutter", TRUE) : nullptr;
}

Environment With(Environment environment, const std::string& name, const std::string& value) {
    if (value.empty())
        environment.erase(name);
    else
        environment[name] = value;
    return environment;
}

} // namespace

Q_DECLARE_METATYPE(Environment)

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void choosesPlatform_data() {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<bool>("blurs");
        QTest::addColumn<QString>("platform");
        QTest::newRow("GNOME on Wayland") << kGnomeWayland << false << "xcb";
        QTest::newRow("GNOME on Wayland, X11 blurred") << kGnomeWayland << true << "";
        QTest::newRow("Ubuntu's GNOME")
            << With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "ubuntu:GNOME") << false << "xcb";
        QTest::newRow("GNOME Classic")
            << With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Classic:GNOME") << false << "xcb";
        QTest::newRow("the user's platform")
            << With(kGnomeWayland, "QT_QPA_PLATFORM", "wayland") << false << "";
        QTest::newRow("KDE Plasma on Wayland")
            << With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "KDE") << false << "";
        QTest::newRow("a desktop named like GNOME")
            << With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "GNOME-Flashback") << false << "";
        QTest::newRow("no desktop named")
            << With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "") << false << "";
        QTest::newRow("GNOME on Wayland without Xwayland")
            << With(kGnomeWayland, "DISPLAY", "") << false << "";
        QTest::newRow("GNOME on X11") << With(kGnomeWayland, "WAYLAND_DISPLAY", "") << false << "";
    }
    void choosesPlatform() {
        QFETCH(Environment, environment);
        QFETCH(bool, blurs);
        QFETCH(QString, platform);
        const std::string chosen =
            PlatformForDesktop(ReaderOf(environment), [blurs] { return blurs; });
        QCOMPARE(QString::fromStdString(chosen), platform);
    }

    // Mutter's settings are read on GNOME on Wayland only: elsewhere the
    // start pays nothing for them.
    void asksMutterOnlyWhereItPlaces() {
        int asked = 0;
        const auto blurs = [&asked] {
            ++asked;
            return false;
        };
        PlatformForDesktop(ReaderOf(With(kGnomeWayland, "XDG_CURRENT_DESKTOP", "KDE")), blurs);
        PlatformForDesktop(ReaderOf(With(kGnomeWayland, "QT_QPA_PLATFORM", "xcb")), blurs);
        QCOMPARE(asked, 0);
        PlatformForDesktop(ReaderOf(kGnomeWayland), blurs);
        QCOMPARE(asked, 1);
    }

    // Mutter's own settings, in GSettings' memory backend.
    void readsMutterSettings_data() {
        QTest::addColumn<QByteArrayList>("features");
        QTest::addColumn<bool>("scaledUp");
        QTest::newRow("none") << QByteArrayList() << false;
        QTest::newRow("framebuffer scaling") << QByteArrayList{"scale-monitor-framebuffer"} << true;
        QTest::newRow("framebuffer scaling, Xwayland at its own pixels")
            << QByteArrayList{"scale-monitor-framebuffer", "xwayland-native-scaling"} << false;
        QTest::newRow("another feature") << QByteArrayList{"kms-modifiers"} << false;
    }
    void readsMutterSettings() {
        QFETCH(QByteArrayList, features);
        QFETCH(bool, scaledUp);
        GSettingsSchema* schema = MutterSchema();
        if (schema == nullptr) {
            if (qgetenv("CI") == "true")
                QFAIL("mutter's settings are not installed, and CI must run this test");
            QSKIP("mutter's settings are not installed (bash build.sh test installs them)");
        }
        // GNOME 49 on has no experimental features left to read.
        if (!g_settings_schema_has_key(schema, "experimental-features")) {
            g_settings_schema_unref(schema);
            QSKIP("this mutter has no experimental features");
        }
        std::vector<const gchar*> list;
        list.reserve(static_cast<std::size_t>(features.size()) + 1);
        for (const QByteArray& feature : features)
            list.push_back(feature.constData());
        list.push_back(nullptr);
        // GNOME 43's mutter knows no "xwayland-native-scaling".
        GVariant* value = g_variant_ref_sink(g_variant_new_strv(list.data(), -1));
        GSettingsSchemaKey* key = g_settings_schema_get_key(schema, "experimental-features");
        const bool known = g_settings_schema_key_range_check(key, value);
        g_settings_schema_key_unref(key);
        g_variant_unref(value);
        g_settings_schema_unref(schema);
        if (!known)
            QSKIP("this mutter knows no such feature");
        GSettings* settings = g_settings_new("org.gnome.mutter");
        QVERIFY(g_settings_set_strv(settings, "experimental-features", list.data()));
        g_settings_sync();
        g_object_unref(settings);
        QCOMPARE(XwaylandIsScaledUp(), scaledUp);
    }

    // GNOME 49 on has no experimental features: nothing scales an X11
    // window up.
    void readsMutterWithoutFeatures() {
        GSettingsSchema* schema = MutterSchema();
        if (schema == nullptr)
            QFAIL("no mutter settings to read (the test brings its own)");
        const bool features = g_settings_schema_has_key(schema, "experimental-features");
        g_settings_schema_unref(schema);
        if (features)
            QSKIP("these mutter settings have experimental features");
        QVERIFY(!XwaylandIsScaledUp());
    }
};

int main(int argc, char** argv) {
    // The settings the test writes stay in the process.
    qputenv("GSETTINGS_BACKEND", "memory");
    QCoreApplication application(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
