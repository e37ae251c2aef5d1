# SPDX-FileCopyrightText: 2027 The Tombelo developers
#
# SPDX-License-Identifier: MIT

# tombelo_read_changelog(FILE): the version and release date of the latest
# entry of the Debian changelog FILE, the one place they are written.
# The version is read as Debian defines it, [EPOCH:]UPSTREAM[-REVISION]:
# TOMBELO_VERSION is the upstream version, whatever follows its X.Y.Z (a
# non-maintainer upload's +nmu1, a stable update's +deb13u1, a backport's
# ~bpo12+1, a candidate's ~rc1); TOMBELO_VERSION_NUMBERS is that X.Y.Z,
# for what takes numbers alone (project(), a Windows program's version).
# TOMBELO_RELEASE_DATE is the trailer's date as YYYY-MM-DD.
#
# As a script (cmake -DCHANGELOG=FILE -P version.cmake) it prints the three.
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.21)
endif()

function(tombelo_read_changelog file)
    file(STRINGS "${file}" changelog)
    list(GET changelog 0 entry)
    list(FILTER changelog INCLUDE REGEX "^ -- ")
    list(GET changelog 0 trailer)
    if(NOT entry MATCHES "^tombelo \\(([^) ]+)\\)")
        message(FATAL_ERROR "${file}: no version in \"${entry}\"")
    endif()
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    if(NOT upstream MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)([^0-9].*)?$")
        message(FATAL_ERROR "${file}: the version \"${upstream}\" begins with no X.Y.Z")
    endif()
    set(TOMBELO_VERSION_NUMBERS ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(TOMBELO_VERSION ${upstream} PARENT_SCOPE)
    if(NOT trailer MATCHES ", ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "${file}: no date in \"${trailer}\"")
    endif()
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    if(month LESS 10)
        set(month 0${month})
    endif()
    set(TOMBELO_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CHANGELOG)
    tombelo_read_changelog("${CHANGELOG}")
    message("${TOMBELO_VERSION} ${TOMBELO_VERSION_NUMBERS} ${TOMBELO_RELEASE_DATE}")
endif()
