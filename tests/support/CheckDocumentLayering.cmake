# The document library never depends on the command library: nothing of the model, the painter,
# the layout and the document includes commands/, and pvl_score_doc does not link pvl_commands.
# (The song views of score/views, apart from its painter, sit above the commands.) Run by CTest:
#   cmake -DSOURCE_DIR=<source root> -DLINKS_FILE=<pvl_score_doc's link libraries> -P CheckDocumentLayering.cmake

set(sources "")
foreach(folder IN ITEMS model layout doc views/painter)
  file(GLOB_RECURSE found "${SOURCE_DIR}/score/${folder}/*.h" "${SOURCE_DIR}/score/${folder}/*.cpp")
  list(APPEND sources ${found})
endforeach()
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
