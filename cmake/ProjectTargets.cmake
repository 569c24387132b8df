# Helpers that turn a source folder into a static library and a test folder into a test executable.

set(PVL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

find_package(Threads REQUIRED)

# Unity builds: most of our compile time is spent parsing the JUCE headers again for every
# source file; compiling a folder's files in batches parses them once per batch.
option(PVL_UNITY "Compile each library's and test's sources in batches" ON)
set(PVL_UNITY_BATCH 8)

function(pvl_enable_unity target)
  if(PVL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PVL_UNITY_BATCH})
  endif()
endfunction()

# pvl_add_folder_library(<name> <folder> [NOJUCE] [DEPENDS <targets...>])
# Every .cpp under <folder> (recursively, except files named Main.cpp) goes into the
# static library pvl_<name>. Includes are written from the source root: "app/AppLog.h".
function(pvl_add_folder_library name folder)
  cmake_parse_arguments(ARG "NOJUCE" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.c")
  list(FILTER srcs EXCLUDE REGEX "/Main\\.cpp$")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(srcs "${CMAKE_BINARY_DIR}/pvl_empty.cpp")
    if(NOT EXISTS "${srcs}")
      file(WRITE "${srcs}" "// placeholder for folders without sources yet\n")
    endif()
  endif()
  add_library(pvl_${name} STATIC ${srcs})
  target_include_directories(pvl_${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
  target_compile_options(pvl_${name} PRIVATE ${PVL_WARNINGS})
  pvl_enable_unity(pvl_${name})
  if(ARG_NOJUCE)
    target_link_libraries(pvl_${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  else()
    target_link_libraries(pvl_${name} PUBLIC juce_static ${ARG_DEPENDS})
  endif()
endfunction()

# pvl_add_test_folder(<name> LIBS <targets...>)
# Every .cpp in tests/<name>/ (recursively) forms one GoogleTest executable test_<name>,
# discovered into CTest.
function(pvl_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  string(REPLACE "/" "_" exe "test_${name}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${exe} PRIVATE ${PVL_WARNINGS})
  pvl_enable_unity(${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} pvl_testsupport GTest::gtest)
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                       PROPERTIES ${ARG_PROPERTIES})
endfunction()
