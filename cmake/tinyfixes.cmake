# Headers that nearly every file pulls in, compiled once per target: the build is dominated by
# parsing them again for every file.
# Two shared precompiled headers, one for libraries and one for test programs. Every target reuses
# one of them instead of building its own: a precompiled header weighs over 100 MB, and one per
# target filled the disk of a small CI machine.
add_library(tf_precompiled OBJECT "${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp")
target_link_libraries(tf_precompiled PRIVATE nlohmann_json::nlohmann_json spdlog::spdlog)
target_precompile_headers(tf_precompiled PRIVATE <nlohmann/json.hpp> <spdlog/spdlog.h> <string>
                          <vector> <memory> <functional> <map> <mutex>)

function(tf_precompile target)
  target_precompile_headers(${target} REUSE_FROM tf_precompiled)
endfunction()

# tf_library(<target> [DEPS <targets>...])
# Builds the .cpp files of the calling folder (not its subfolders, which are libraries of their own)
# into one static library. Includes are rooted at the project root: #include "platform/engine/scene.h".
function(tf_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "${target}: no sources yet, skipped")
    return()
  endif()
  add_library(${target} STATIC ${sources})
  tf_precompile(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TF_ALL_LIBRARIES ${target})
endfunction()

# tf_link_all(<target>)
# Links every project library whole, so that type registrations which nothing references by name
# (behaviours created only from content) are kept by the linker.
function(tf_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: item per library: CMake folds repeated plain options into one, which would
    # leave every library after the first linked normally.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
  endforeach()
endfunction()

function(tf_link_all target)
  get_property(libs GLOBAL PROPERTY TF_ALL_LIBRARIES)
  tf_link_whole(${target} ${libs})
endfunction()

# tf_test(<library> [<name>])
# One test program per library, built from the .cpp files of the calling test folder. With a
# name, the folder's program is <library>_<name>_tests, apart from the library's own: for tests
# that must not share a program, such as those that replace the global operator new to count
# allocations (tests/support/allocation_count.h).
function(tf_test library)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources OR NOT TARGET ${library})
    return()
  endif()
  set(target ${library}_tests)
  if(ARGC GREATER 1)
    set(target ${library}_${ARGV1}_tests)
  endif()
  add_executable(${target} ${sources})
  target_precompile_headers(${target} REUSE_FROM tf_precompiled_tests)
  target_link_libraries(${target} PRIVATE tf_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  tf_link_whole(${target} ${library})
  target_compile_definitions(${target} PRIVATE TF_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()
