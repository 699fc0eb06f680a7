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
