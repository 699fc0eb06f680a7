# Build settings shared by every component.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

option(QUILLET_TESTS "Build the GoogleTest suites" ON)
option(QUILLET_BENCHMARKS "Build the Google Benchmark programs" OFF)
option(QUILLET_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(QUILLET_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QUILLET_TSAN "Build with ThreadSanitizer" OFF)
option(QUILLET_WERROR "Make compiler warnings errors (the test command's build does)" OFF)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Four-character codes (type codes, what-codes) are the platform's own idiom.
add_compile_options(-Wall -Wextra -Wno-multichar)
if(QUILLET_WERROR)
  add_compile_options(-Werror)
endif()

if(QUILLET_SANITIZE AND QUILLET_TSAN)
  message(FATAL_ERROR "QUILLET_SANITIZE and QUILLET_TSAN exclude each other")
endif()
if(QUILLET_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUILLET_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The C++ runtime. Loading libstdc++.so and libgcc_s.so cost a short run about a third of its
# start-up, so plain builds with GCC link the runtime in. Its language support (throwing and
# catching, the terminate handler, operator new and delete, type information) is linked whole
# into libkit and exported from there, so that a process keeps one of each, as it did with the
# shared library, whichever image throws, catches or allocates. The rest of the C++ library
# (the out-of-line parts of strings, containers, streams and threads) is linked into each
# image that uses it and kept private to it, which keeps the symbol tables small; so is the
# unwinder, each copy of which finds every image's frames by itself.
#
# The sanitizer builds keep the shared runtime: their runtimes replace operator new and delete
# and watch throws by symbol, which libkit, binding its own calls when it is linked, would
# pass by; and UBSan's runtime loads libstdc++.so in any case.
option(QUILLET_STATIC_CXX_RUNTIME "Link the C++ runtime into the kit and the images" ON)
set(QUILLET_KIT_CXX_RUNTIME OFF)
if(QUILLET_STATIC_CXX_RUNTIME AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT QUILLET_SANITIZE
   AND NOT QUILLET_TSAN)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libsupc++.a
    OUTPUT_VARIABLE QUILLET_CXX_SUPPORT_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a
    OUTPUT_VARIABLE QUILLET_CXX_LIBRARY_ARCHIVE OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${QUILLET_CXX_SUPPORT_ARCHIVE}" AND IS_ABSOLUTE "${QUILLET_CXX_LIBRARY_ARCHIVE}")
    set(QUILLET_KIT_CXX_RUNTIME ON)
  else()
    message(WARNING "The compiler has no libsupc++.a or libstdc++.a: the C++ runtime stays shared")
  endif()
endif()
if(QUILLET_KIT_CXX_RUNTIME)
  # Every target but libkit, which marks itself, hides what it takes from the archives.
  add_link_options(-static-libstdc++ -static-libgcc LINKER:--as-needed
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QUILLET_CXX_RUNTIME_HOME>>>:LINKER:--exclude-libs,ALL>")

  # The C++ library without its language support, for an image that does not link libkit
  # and takes that support from the libkit loaded before it (quillet_cxx_support_from_kit).
  execute_process(COMMAND ${CMAKE_AR} t ${QUILLET_CXX_SUPPORT_ARCHIVE}
    OUTPUT_VARIABLE supportMembers OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" supportMembers "${supportMembers}")
  set(QUILLET_CXX_LIBRARY_ALONE ${CMAKE_BINARY_DIR}/cxx-runtime/libstdc++-alone.a)
  add_custom_command(OUTPUT ${QUILLET_CXX_LIBRARY_ALONE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/cxx-runtime
    COMMAND ${CMAKE_COMMAND} -E copy ${QUILLET_CXX_LIBRARY_ARCHIVE} ${QUILLET_CXX_LIBRARY_ALONE}
    COMMAND ${CMAKE_AR} d ${QUILLET_CXX_LIBRARY_ALONE} ${supportMembers}
    DEPENDS ${QUILLET_CXX_LIBRARY_ARCHIVE} ${QUILLET_CXX_SUPPORT_ARCHIVE}
    COMMENT "Writing the C++ library without its language support"
    VERBATIM)
  add_custom_target(quillet_cxx_library_alone DEPENDS ${QUILLET_CXX_LIBRARY_ALONE})
  unset(supportMembers)
endif()

# For an image that libkit loads and that does not link it: links the C++ library without its
# language support, and the compiler's own libraries by name instead of the driver's defaults,
# so that the support comes from libkit as it does for the images that link libkit.
function(quillet_cxx_support_from_kit target)
  if(QUILLET_KIT_CXX_RUNTIME)
    add_dependencies(${target} quillet_cxx_library_alone)
    target_link_options(${target} PRIVATE -nodefaultlibs)
    target_link_libraries(${target} PRIVATE ${QUILLET_CXX_LIBRARY_ALONE} m c gcc gcc_eh)
  endif()
endfunction()

# Runs a command after a target is built to place it (or a link to it) in the host's folder.
function(quillet_install_link target destination)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLET_HOST_DIR}/${destination}
    COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}>
            ${QUILLET_HOST_DIR}/${destination}/${ARGN}
    VERBATIM)
endfunction()

# The program interpreter that a runnable image names, as the system's executables do.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(QUILLET_DEFAULT_INTERPRETER /lib64/ld-linux-x86-64.so.2)
else()
  set(QUILLET_DEFAULT_INTERPRETER "")
endif()
set(QUILLET_PROGRAM_INTERPRETER "${QUILLET_DEFAULT_INTERPRETER}" CACHE FILEPATH
  "The dynamic loader that runnable images (Huewave) name in their .interp section")

# Makes a shared-object image runnable as a program as well as loadable (kit/app/
# ProgramEntry.h): its entry point is the start code that QUILLET_PROGRAM_ENTRY emits.
function(quillet_runnable_image target)
  if(NOT QUILLET_PROGRAM_INTERPRETER)
    message(FATAL_ERROR "${target} runs as a program: set QUILLET_PROGRAM_INTERPRETER to the "
      "system's dynamic loader (only x86-64 is known)")
  endif()
  target_compile_definitions(${target} PRIVATE
    QUILLET_PROGRAM_INTERPRETER="${QUILLET_PROGRAM_INTERPRETER}")
  target_link_options(${target} PRIVATE -Wl,-e,quillet_program_start)
endfunction()
