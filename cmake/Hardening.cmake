# The program holds its users' API tokens: every target (the program, the generated Wayland
# protocol code, the tests) is built with the compiler's and linker's hardening, as Debian builds its packages:
#  - stack protector on every function with arrays or address-taken locals;
#  - _FORTIFY_SOURCE=2, which needs optimisation, so only in the optimised build types, and not under a
#    sanitizer, which intercepts the same functions itself;
#  - position-independent executables (address space layout randomisation for the program's own code);
#  - full RELRO and immediate binding: the relocation tables are read-only once the program runs;
#  - control-flow protection (CET's indirect branch tracking and shadow stack) where the compiler has it.
#    Debian 12's C library start-up files are built without it, so the linked program does not carry the
#    CET property note; its functions begin with the end-branch instructions all the same.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES C CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()
check_cxx_compiler_flag(-fcf-protection ORVALIN_HAVE_CF_PROTECTION)
if(ORVALIN_HAVE_CF_PROTECTION)
    add_compile_options(-fcf-protection)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
