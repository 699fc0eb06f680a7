# The demo project.
cmake_minimum_required(VERSION 3.25)
project(demo LANGUAGES C)
option(DEMO_FAST "Build fast" OFF)
add_executable(demo main.c)
if(DEMO_FAST)
  target_compile_options(demo PRIVATE -O3)
endif()
target_include_directories(demo PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
