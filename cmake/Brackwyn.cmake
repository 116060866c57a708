# Shared build settings and the two helpers every folder uses.

add_library(brackwyn_warnings INTERFACE)
target_compile_options(brackwyn_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
# GCC 12 at -O2 and above reports -Wrestrict inside std::string concatenation that cannot happen
# (GCC bug 105329, fixed in 13); without this, optimised builds fail on ordinary string code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(brackwyn_warnings INTERFACE -Wno-restrict)
endif()
if(BRACKWYN_WARNINGS_AS_ERRORS)
  target_compile_options(brackwyn_warnings INTERFACE -Werror)
endif()

# brackwyn_library(<name> [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# One static library; headers are included by their path from the project root. Without SOURCES it
# takes every .cpp below the folder outside tests/ and outside sub-folders that are libraries of their
# own (they have a CMakeLists.txt), so that a new class needs no line here.
function(brackwyn_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER ARG_SOURCES EXCLUDE REGEX "^tests/")
    file(GLOB_RECURSE nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(library_file ${nested})
      get_filename_component(library_folder ${library_file} DIRECTORY)
      list(FILTER ARG_SOURCES EXCLUDE REGEX "^${library_folder}/")
    endforeach()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE brackwyn_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# brackwyn_tests(<library> SOURCES ... [DEPS ...] [TIMEOUT <seconds>] [CASES <filter> <seconds> ...])
# One test executable a library, registered with CTest under the library's name. With CASES, each of
# its cases is a CTest test of its own instead, "<library>.<Suite>.<Case>", so that CTest runs them in
# parallel: the cases each GoogleTest filter selects, with that filter's timeout.
function(brackwyn_tests library)
  if(NOT BRACKWYN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;CASES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${library}_tests ${ARG_SOURCES})
  target_link_libraries(${library}_tests PRIVATE ${library} ${ARG_DEPS} brackwyn_warnings
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${library}_tests PRIVATE
                             BRACKWYN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT ARG_CASES)
    add_test(NAME ${library} COMMAND ${library}_tests)
    set_tests_properties(${library} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    return()
  endif()
  include(GoogleTest)
  while(ARG_CASES)
    list(POP_FRONT ARG_CASES filter timeout)
    gtest_discover_tests(${library}_tests TEST_PREFIX "${library}." TEST_FILTER "${filter}"
                         PROPERTIES TIMEOUT ${timeout})
  endwhile()
endfunction()
