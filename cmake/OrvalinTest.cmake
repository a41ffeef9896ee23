# orvalin_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>] [X11] [PRIVATE_BUS]
#                  [WAYLAND <desktop command...>])
#
# Unit tests run on the offscreen platform. Tests marked X11 need a real X server, window manager, tray,
# session bus and keyring: each runs inside a private desktop of its own (scripts/with-desktop), so they run
# side by side without sharing a clipboard, a focus or a grab.
# Tests marked PRIVATE_BUS get a session bus of their own, for stand-ins of desktop services that would
# otherwise answer every other test's calls too. Tests marked WAYLAND run inside the desktop the given command
# starts for them alone (scripts/with-sway).
function(orvalin_add_test)
    cmake_parse_arguments(T "X11;PRIVATE_BUS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT;WAYLAND" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE orvalin_options Qt6::Test ${T_LIBS})
    # Screenshots and other files a test leaves for people to look at; ORVALIN_ARTIFACTS overrides it.
    target_compile_definitions(${T_NAME} PRIVATE ORVALIN_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/artifacts")
    if(T_WAYLAND)
        add_test(NAME ${T_NAME} COMMAND ${T_WAYLAND} $<TARGET_FILE:${T_NAME}>)
    elseif(T_X11)
        add_test(NAME ${T_NAME}
            COMMAND env -u ORVALIN_DESKTOP_INNER ${PROJECT_SOURCE_DIR}/scripts/with-desktop $<TARGET_FILE:${T_NAME}>)
    elseif(T_PRIVATE_BUS)
        add_test(NAME ${T_NAME} COMMAND dbus-run-session -- $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "QT_FORCE_STDERR_LOGGING=1" ${T_ENVIRONMENT})
    if(T_WAYLAND)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels wayland ${T_LABELS})
        # A test that cannot start its desktop says so in initTestCase() and skips as a whole.
        set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP   : [A-Za-z]+::initTestCase\\(\\)")
    elseif(T_X11)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
        set(labels x11 ${T_LABELS})
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels unit ${T_LABELS})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    # A desktop test has a deadline of its own, short of CTest's: past it the desktop script stops it, fails it
    # and keeps the compositor's and Orvalin's logs in the artifacts folder, instead of CTest killing it blind.
    if(T_WAYLAND OR T_X11)
        math(EXPR deadline "${T_TIMEOUT} - 30")
        list(APPEND env "ORVALIN_TEST_DEADLINE=${deadline}")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT ${T_TIMEOUT})
endfunction()
