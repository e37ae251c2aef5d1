# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# The tests that start a part of a desktop (X server, window manager,
# compositor, screen reader) or need a time namespace, each through a script
# that starts what it needs.

set(xsession bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/xsession.sh)

# The seed counts the time the machine slept, as a tick counter does.
add_test(NAME tst_parse_after_suspend
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/after-suspend.sh $<TARGET_FILE:tst_parse>
                 tickSeedIsMillisecondsSinceBoot)
set_tests_properties(tst_parse_after_suspend PROPERTIES SKIP_RETURN_CODE 77)

# In X11 the window tests also run with an accessibility bus, as under a
# screen reader, so that announcements can be heard; with Qt's own look,
# whatever desktop theme the machine has.
set(tombelo_window_desktop_tests "")
foreach(test ${TOMBELO_WINDOW_TESTS})
    add_test(NAME ${test}_xcb COMMAND ${xsession} --a11y -- $<TARGET_FILE:${test}>)
    set_tests_properties(${test}_xcb PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=;TOMBELO_EXPECT_A11Y=1;LANG=de_DE.UTF-8")
    list(APPEND tombelo_window_desktop_tests ${test}_xcb)
endforeach()

# Under a dark desktop theme (qt6ct's "darker" scheme) every text stays
# readable. The desktop's configuration lives in the build tree, where the
# session may write its own.
configure_file(dark-desktop/qt6ct/qt6ct.conf dark-desktop/qt6ct/qt6ct.conf COPYONLY)
foreach(test ${TOMBELO_WINDOW_TESTS})
    add_test(NAME ${test}_dark COMMAND ${xsession} --a11y --needs qt6ct -- $<TARGET_FILE:${test}>)
    set_tests_properties(${test}_dark PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_QPA_PLATFORMTHEME=qt6ct;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/dark-desktop;TOMBELO_EXPECT_DARK=1;TOMBELO_EXPECT_A11Y=1;LANG=C")
    list(APPEND tombelo_window_desktop_tests ${test}_dark)
endforeach()

# A native Wayland client of weston, which ends the connection of a client
# that does not take the size it was configured to.
tombelo_test_program(tst_wayland tombelo_window)
add_test(NAME tst_wayland
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/waylandsession.sh
                 --plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS} -- $<TARGET_FILE:tst_wayland>)
set_tests_properties(tst_wayland PROPERTIES ENVIRONMENT "LANG=C")
if(TOMBELO_SANITIZE)
    # Qt's Wayland plugin loads Mesa's EGL driver, for OpenGL windows, and the
    # driver leaves an allocation that LeakSanitizer meets only after it has
    # been unloaded, with no module name to suppress it by. The widgets draw
    # through shared memory and need no EGL.
    set_property(TEST tst_wayland APPEND PROPERTY ENVIRONMENT
                 QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none)
endif()

# The program's window names its desktop entry to the compositor.
add_test(NAME wayland_app_id
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/waylandsession.sh
                 --plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/wayland_app_id.sh $<TARGET_FILE:tombelo>
                 ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop)
set_tests_properties(wayland_app_id PROPERTIES ENVIRONMENT "LANG=C")

# A game played by keyboard with the Orca screen reader listening.
tombelo_test_program(tst_screenreader tombelo_window)
add_test(NAME tst_screenreader
         COMMAND ${xsession} --a11y --wm --needs "orca script"
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/screenreader.sh $<TARGET_FILE:tst_screenreader>)
set_tests_properties(tst_screenreader PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb;LANG=C")

# The program itself under a window manager: centred, fixed, deaf to
# arguments, closed as a user closes it; once more on two monitors, the
# primary one on the right.
set(desktop_tools "wmctrl xwininfo xrandr import compare convert xev")
list(JOIN TOMBELO_WINDOW_ICON_SIZES " " icon_sizes)
add_test(NAME desktop_session
         COMMAND ${xsession} --wm --needs ${desktop_tools}
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/desktop_session.sh
                 --icon-sizes ${icon_sizes} --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop $<TARGET_FILE:tombelo>)
# At twice the scale the frame the window manager reports is in its pixels;
# its sides 4 of them wide, so that a side taken at the wrong scale shows.
add_test(NAME desktop_session_scale2
         COMMAND ${xsession} --wm --frame 4 --screen 2560x1600x24 --needs ${desktop_tools}
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/desktop_session.sh --scale 2
                 --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop $<TARGET_FILE:tombelo>)
# On the second of an X server's two screens, whose root is not the first
# one the connection names: the window manager there frames the window.
add_test(NAME desktop_second_screen
         COMMAND ${xsession} --wm --second-screen --needs ${desktop_tools}
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/desktop_session.sh
                 --icon-sizes ${icon_sizes} --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop $<TARGET_FILE:tombelo>)
# Under GNOME's and Xfce's window managers as well, each framing and placing
# in its own way.
foreach(manager mutter xfwm4)
    add_test(NAME desktop_session_${manager}
             COMMAND ${xsession} --wm=${manager} --needs ${desktop_tools}
                     -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/desktop_session.sh
                     --icon-sizes ${icon_sizes} --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop
                     $<TARGET_FILE:tombelo>)
endforeach()
add_test(NAME desktop_two_monitors
         COMMAND ${xsession} --wm --screen 3200x1200x24 --needs ${desktop_tools}
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/desktop_session.sh --two-monitors
                 --icon-sizes ${icon_sizes} --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop $<TARGET_FILE:tombelo>)

# Mutter's settings as the game reads them, where mutter is installed; and
# as the test's own settings make them on every release: a mutter that
# knows every feature, and one that has none left (GNOME 49 on).
add_test(NAME tst_platform_mutter COMMAND tst_platform readsMutterSettings)
set_tests_properties(tst_platform_mutter PROPERTIES ENVIRONMENT "LANG=C")
find_program(TOMBELO_GLIB_COMPILE_SCHEMAS glib-compile-schemas REQUIRED)
add_test(NAME tst_platform_mutter_any_features COMMAND tst_platform readsMutterSettings)
add_test(NAME tst_platform_mutter_no_features COMMAND tst_platform readsMutterWithoutFeatures)
foreach(settings any-features no-features)
    set(schemas ${CMAKE_CURRENT_BINARY_DIR}/mutter-settings/${settings})
    add_custom_command(
        OUTPUT ${schemas}/gschemas.compiled
        COMMAND ${CMAKE_COMMAND} -E make_directory ${schemas}
        COMMAND ${TOMBELO_GLIB_COMPILE_SCHEMAS} --strict --targetdir=${schemas}
                ${CMAKE_CURRENT_SOURCE_DIR}/mutter-settings/${settings}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/mutter-settings/${settings}/org.gnome.mutter.gschema.xml)
    add_custom_target(tst_platform_${settings} DEPENDS ${schemas}/gschemas.compiled)
    add_dependencies(tst_platform tst_platform_${settings})
    string(REPLACE "-" "_" name ${settings})
    set_tests_properties(tst_platform_mutter_${name} PROPERTIES ENVIRONMENT
        "LANG=C;GSETTINGS_SCHEMA_DIR=${schemas}")
endforeach()

# In a GNOME Shell session on Wayland, the game started from its desktop
# entry, as the top bar and the work area show it, and played.
add_test(NAME gnome_session
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/gnomesession.sh
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/session_window.sh
                 --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop --icons ${TOMBELO_ICONS}
                 $<TARGET_FILE:tombelo>)
set_tests_properties(gnome_session PROPERTIES ENVIRONMENT "LANG=C")
# The same in a KWin session on Wayland, as Plasma's is.
add_test(NAME kwin_session
         COMMAND ${xsession} --screen 1280x800x24
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/kwinsession.sh
                 -- bash ${CMAKE_CURRENT_SOURCE_DIR}/sessions/session_window.sh
                 --entry ${PROJECT_BINARY_DIR}/de.tombelo.tombelo.desktop --icons ${TOMBELO_ICONS}
                 $<TARGET_FILE:tombelo>)
set_tests_properties(kwin_session PROPERTIES ENVIRONMENT "LANG=C")

# A hang in a desktop part fails in minutes; a missing part skips (77). The
# label names the tests that start a desktop part (build.sh test --under-load
# runs them again and again beside a load).
set_tests_properties(${tombelo_window_desktop_tests} tst_wayland wayland_app_id tst_screenreader
                     desktop_session desktop_session_scale2 desktop_second_screen
                     desktop_session_mutter desktop_session_xfwm4 desktop_two_monitors gnome_session kwin_session
                     tst_platform_mutter tst_platform_mutter_any_features
                     tst_platform_mutter_no_features PROPERTIES
                     TIMEOUT 180 SKIP_RETURN_CODE 77 LABELS desktop)
# The screen reader test may first wait for another session's Orca to end.
set_tests_properties(tst_screenreader PROPERTIES TIMEOUT 360)
