# The document library never depends on the command library: nothing under score/ includes
# commands/, and pvl_score_doc does not link pvl_commands. Run by CTest:
#   cmake -DSOURCE_DIR=<source root> -DLINKS_FILE=<pvl_score_doc's link libraries> -P CheckDocumentLayering.cmake

file(GLOB_RECURSE sources "${SOURCE_DIR}/score/*.h" "${SOURCE_DIR}/score/*.cpp")
set(problems "")

foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]commands/")
  if(includes)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
    string(APPEND problems "\n  ${relative} includes ${includes}")
  endif()
endforeach()

file(READ "${LINKS_FILE}" links)
string(STRIP "${links}" links)
if(";${links};" MATCHES ";pvl_commands;")
  string(APPEND problems "\n  pvl_score_doc links pvl_commands (${links})")
endif()

if(problems)
  message(FATAL_ERROR "The document library depends on the command library:${problems}")
endif()
