# orvalin_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>] [X11]
#                  [WAYLAND <desktop command...>])
#
# Unit tests run on the offscreen platform. Tests marked X11 need the real X server, session bus and keyring
# that scripts/test starts; they share that desktop, so they never run at the same time as each other.
# Tests marked WAYLAND run inside the desktop the given command starts for them alone (scripts/with-sway).
function(orvalin_add_test)
    cmake_parse_arguments(T "X11" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT;WAYLAND" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE orvalin_options Qt6::Test ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_WAYLAND} $<TARGET_FILE:${T_NAME}>)
    set(env "LANG=C.UTF-8" "LC_ALL=C.UTF-8" "QT_FORCE_STDERR_LOGGING=1" ${T_ENVIRONMENT})
    if(T_WAYLAND)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels wayland ${T_LABELS})
        # A test that cannot start its desktop says so in initTestCase() and skips as a whole.
        set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP   : [A-Za-z]+::initTestCase\\(\\)")
    elseif(T_X11)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
        set(labels x11 ${T_LABELS})
        set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK desktop)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        set(labels unit ${T_LABELS})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" LABELS "${labels}" TIMEOUT ${T_TIMEOUT})
endfunction()
