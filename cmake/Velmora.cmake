# Helpers shared by every module folder.
#
#   velmora_library(<target> [DEPS <targets>...] [PUBLIC_DEPS <targets>...] [SOURCES <files>...])
#     One library per module folder. Without SOURCES every .cpp file of the folder is compiled.
#     The project root is the include root, so headers are included as "engine/scene/Ref.h".
#
#   velmora_test(<target> [DEPS <targets>...] [SOURCES <files>...])
#     One GoogleTest executable per module, registered with CTest test by test.

set(VELMORA_WARNINGS -Wall -Wextra -Wpedantic -Werror)

function(velmora_warnings target)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS})
endfunction()

function(velmora_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    # DEPS are what the sources use; PUBLIC_DEPS also what the headers include, so users of the
    # library get them too.
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
    velmora_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

function(velmora_test target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  velmora_warnings(${target})
  # Test code is compiled for speed of building, not of running: the code under test keeps the
  # build's own optimisation (its libraries), and most of a test's time is spent there.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-Og>)
  target_compile_definitions(${target} PRIVATE
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELMORA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    # One value per property: a list here would be split by the discovery script.
    PROPERTIES
      ENVIRONMENT "VELMORA_RESOURCES=${PROJECT_BINARY_DIR}/resources"
      ENVIRONMENT_MODIFICATION "VELMORA_DATA_DIR=set:${PROJECT_BINARY_DIR}/test-data/${target}")
endfunction()

if(EMSCRIPTEN)
  # clang 14 warns on every co_await that its coroutine traits are the experimental ones.
  list(APPEND VELMORA_WARNINGS -Wno-deprecated-experimental-coroutine)
  # Failures travel as exceptions (task failures, network errors): Emscripten ignores them by default.
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()

# velmora_postgres_test(<target> [FILTER <gtest filter>] [SHARDS <n>])
#   Runs the test executable once more against a throwaway PostgreSQL server
#   (scripts/with-postgres.sh), as CTest tests <target>.postgresql.<i>: n shards (default 1) of the
#   executable's tests, each with its own server, so that CTest runs them in parallel. Reported as
#   skipped when the PostgreSQL server binaries are missing.
function(velmora_postgres_test target)
  cmake_parse_arguments(ARG "" "FILTER;SHARDS" "" ${ARGN})
  set(filter_args)
  if(ARG_FILTER)
    set(filter_args "--gtest_filter=${ARG_FILTER}")
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${target}.postgresql.${shard})
    add_test(NAME ${name}
      COMMAND "${PROJECT_SOURCE_DIR}/scripts/with-postgres.sh" "$<TARGET_FILE:${target}>" ${filter_args})
    set_tests_properties(${name} PROPERTIES
      SKIP_RETURN_CODE 77
      LABELS postgresql
      ENVIRONMENT "VELMORA_RESOURCES=${PROJECT_BINARY_DIR}/resources;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}"
      ENVIRONMENT_MODIFICATION "VELMORA_DATA_DIR=set:${PROJECT_BINARY_DIR}/test-data/${target}-postgresql-${shard}")
  endforeach()
endfunction()

# velmora_streaming_copy(<target> <source folder> <destination folder>)
#   A target that copies every file of a streaming folder (films, their manifest) to where a page
#   serves it; nothing to copy while the folder is absent.
function(velmora_streaming_copy target source destination)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${source}" "${source}/*")
  set(outputs "")
  foreach(file ${files})
    add_custom_command(OUTPUT "${destination}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}/${file}" "${destination}/${file}"
      DEPENDS "${source}/${file}" VERBATIM)
    list(APPEND outputs "${destination}/${file}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
