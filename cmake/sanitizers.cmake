# What the sanitizer builds (scripts/sanitize.sh) need from CMake: the list of every test program
# they must run, and the files that cannot share a unity batch.

# tf_collect_targets(<directory> <out-var> [<type>]): every target defined in <directory> and the
# directories below it, however it was added; only those of <type> (EXECUTABLE...) when given.
function(tf_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT ARGV2 OR type STREQUAL ARGV2)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tf_collect_targets("${sub}" below ${ARGV2})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# <build>/test_programs.txt: the path of every program built under tests/, one a line. Taken from
# the build itself, so a new test program is run under the sanitizers without being listed anywhere.
function(tf_write_test_manifest)
  tf_collect_targets("${PROJECT_SOURCE_DIR}/tests" programs EXECUTABLE)
  set(content "")
  foreach(program IN LISTS programs)
    string(APPEND content "$<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/test_programs.txt" CONTENT "${content}")
endfunction()

# Unity builds (CMAKE_UNITY_BUILD=ON, which scripts/sanitize.sh sets) compile the files of a target
# eight at a time, about twice as fast. Files that keep file-local names (in anonymous namespaces)
# which another file of their library uses too are compiled on their own, and so are the files of
# the libraries below, where nearly every file has them (each stand-in's State, S() and module). A
# new clash shows as a "redefinition" error in a unity_*.cxx file: rename the helper, or add its
# file here.
set(TF_UNITY_SKIPPED_TARGETS tf_platform_services)
set(TF_UNITY_SKIPPED_SOURCES
  game/flow/anr_watchdog.cpp
  game/flow/hint_fade.cpp
  game/flow/in_app_review_manager.cpp
  game/flow/level_manager.cpp
  game/flow/level_selection.cpp
  game/flow/main_controller.cpp
  game/mechanics/scripted/count_coffe_drops.cpp
  game/mechanics/scripted/fill_engine.cpp
  game/mechanics/scripted/milk_bowl.cpp
  game/mechanics/tool_strikes/lock_hit_kajori.cpp
  game/mechanics/tool_strikes/nail_hit_col.cpp
  platform/android/android_plugins.cpp
  platform/audio/audio_system.cpp
  platform/device/device.cpp
  platform/device/haptics.cpp
  platform/device/reachability.cpp
  platform/engine/resources.cpp
  platform/engine/scene_manager.cpp
  platform/input/input.cpp
  platform/input/step_player.cpp
  platform/input/step_recorder.cpp
  platform/physics/physics_world.cpp
  platform/render/graphics.cpp
  platform/tween/tween.cpp
  platform/ui/canvas.cpp
  platform/ui/event_system.cpp
  platform/ui/toast.cpp
  sdk/ads/ads_manager.cpp
  sdk/analytics/analytics_manager.cpp
  sdk/consent/privacy_policy_panel.cpp
  tests/game/flow/autoplay/level_names_test.cpp
  tests/game/flow/ui_click_test.cpp
  tests/game/mechanics/scripted_sequences_test.cpp
  tests/platform/engine/lifecycle_test.cpp
  tests/platform/render/sprite_shape_mesh_test.cpp
  tests/platform/render/sprite_shape_spline_test.cpp
)

function(tf_skip_unity_clashes)
  # Source properties belong to the folder of the target that compiles the file.
  tf_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  list(TRANSFORM TF_UNITY_SKIPPED_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${targets} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  foreach(target IN LISTS TF_UNITY_SKIPPED_TARGETS)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
endfunction()
