# Helpers that turn a source folder into a static library and a test folder into a test executable.

set(PVL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

find_package(Threads REQUIRED)

# Unity builds: most of our compile time is spent parsing the JUCE headers again for every
# source file; compiling a folder's files in batches parses them once per batch.
option(PVL_UNITY "Compile each library's and test's sources in batches" ON)
set(PVL_UNITY_BATCH 8)

# pvl_add_sources(<target> <sources...>)
# Adds the sources to the target. With PVL_UNITY, consecutive runs of PVL_UNITY_BATCH sources of
# one language are compiled together through a generated batch file in the build tree. The batch
# files include each source by its path from the source root (which is on every target's include
# path), never by an absolute path: a clone in another folder then compiles the very same text,
# and the compiler cache (CCACHE_BASEDIR) hits. The sources stay in the target, not compiled on
# their own, so IDEs still list them.
function(pvl_add_sources target)
  if(NOT PVL_UNITY)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  set_source_files_properties(${ARGN} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${ARGN})

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/unity")
  set(batches "")
  foreach(ext IN ITEMS c cpp)
    set(srcs ${ARGN})
    list(FILTER srcs INCLUDE REGEX "\\.${ext}$")
    list(LENGTH srcs count)
    set(text "")
    set(filled 0)
    set(index 0)
    foreach(src IN LISTS srcs)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${src}")
      string(APPEND text "#include \"${rel}\"\n")
      math(EXPR filled "${filled} + 1")
      math(EXPR position "${index} * ${PVL_UNITY_BATCH} + ${filled}")
      if(filled EQUAL PVL_UNITY_BATCH OR position EQUAL count)
        set(batch "${dir}/${target}_${ext}_${index}.${ext}")
        # Rewritten only when its text changes, so a re-run of CMake recompiles nothing.
        file(CONFIGURE OUTPUT "${batch}" CONTENT "${text}" @ONLY)
        list(APPEND batches "${batch}")
        set(text "")
        set(filled 0)
        math(EXPR index "${index} + 1")
      endif()
    endforeach()
  endforeach()

  # Batches left over from sources since removed would only confuse a reader of the build tree.
  file(GLOB stale "${dir}/${target}_c_*.c" "${dir}/${target}_cpp_*.cpp")
  list(REMOVE_ITEM stale ${batches})
  if(stale)
    file(REMOVE ${stale})
  endif()
  target_sources(${target} PRIVATE ${batches})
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
  add_library(pvl_${name} STATIC)
  if(srcs)
    pvl_add_sources(pvl_${name} ${srcs})
  else()
    set(placeholder "${CMAKE_BINARY_DIR}/pvl_empty.cpp")
    if(NOT EXISTS "${placeholder}")
      file(WRITE "${placeholder}" "// placeholder for folders without sources yet\n")
    endif()
    target_sources(pvl_${name} PRIVATE "${placeholder}")
  endif()
  target_include_directories(pvl_${name} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/generated")
  target_compile_options(pvl_${name} PRIVATE ${PVL_WARNINGS})
  if(ARG_NOJUCE)
    target_link_libraries(pvl_${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  else()
    target_link_libraries(pvl_${name} PUBLIC juce_static ${ARG_DEPENDS})
  endif()
endfunction()

# pvl_add_test_folder(<name> LIBS <targets...> [EXCLUDE <regex...>])
# Every .cpp in tests/<name>/ (recursively, less the paths matching an EXCLUDE pattern) forms
# one GoogleTest executable test_<name>, discovered into CTest.
function(pvl_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES;EXCLUDE" ${ARGN})
  string(REPLACE "/" "_" exe "test_${name}")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${exe})
  pvl_add_sources(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/tests")
  target_compile_options(${exe} PRIVATE ${PVL_WARNINGS})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} pvl_testsupport GTest::gtest)
  # CTest starts one process per test. A sanitized executable holds close to two million pointers
  # that the loader must relocate at every start of a position-independent one; linked at a fixed
  # address, a test process starts in about half the time.
  target_link_options(${exe} PRIVATE -no-pie)
  gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST
                       PROPERTIES ${ARG_PROPERTIES})
endfunction()
