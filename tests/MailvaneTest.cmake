# mailvane_add_test(NAME name SOURCES ... LIBS ... [ENVIRONMENT ...] [WRAPPER script])
# Builds one QtTest executable, linked with the test kit (Mailvane::TestSupport, tests/support),
# and registers it with ctest. Every test runs on the offscreen platform, with a fixed locale,
# Qt's own style, only the fonts scripts/deps installs (our own fontconfig file, which the
# Chromium a test starts reads too), its own XDG folders under the build tree and no D-Bus
# session (so no keyring), so that neither the machine's other fonts nor the user's real
# settings and secrets count. A WRAPPER script runs the test program (its path its argument), for
# a test that needs a private D-Bus session of its own.

# The fontconfig file of the tests, with its cache in the build tree.
set(MAILVANE_FONT_CACHE ${CMAKE_BINARY_DIR}/tests/fonts/cache)
set(MAILVANE_TEST_FONTCONFIG ${CMAKE_BINARY_DIR}/tests/fonts/fonts.conf)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts/fonts.conf.in ${MAILVANE_TEST_FONTCONFIG} @ONLY)

function(mailvane_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT;WRAPPER" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Mailvane::TestSupport Qt6::Test ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
        MAILVANE_BUILD_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_WRAPPER} $<TARGET_FILE:${T_NAME}>)
    set(home ${CMAKE_BINARY_DIR}/tests/home/${T_NAME})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_STYLE_OVERRIDE=Fusion;FONTCONFIG_FILE=${MAILVANE_TEST_FONTCONFIG};LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_CONFIG_DIRS=${home}/etc-xdg;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/run;DBUS_SESSION_BUS_ADDRESS=unix:path=${home}/run/no-session-bus;${T_ENVIRONMENT}")
endfunction()
