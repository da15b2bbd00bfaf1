# Packs what the browser fetches once the first scene shows: every packaged resource except the
# boot package's entries, the whole fonts (the browser has its own cut) and the films.
#   cmake -DSRC=<build/resources> -DSTAGE=<scratch folder> -DBOOT=<a|b|...> -DPYTHON=<python3>
#         -DPACKAGER=<file_packager.py> -DDATA=<out .data> -DMETA=<out .json> -P PackWebLater.cmake
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${SRC}/" DESTINATION "${STAGE}/resources" PATTERN "CMakeFiles" EXCLUDE PATTERN "*.cmake" EXCLUDE)
string(REPLACE "|" ";" boot "${BOOT}")
foreach(entry ${boot} fonts streaming)
  file(REMOVE_RECURSE "${STAGE}/resources/${entry}")
endforeach()
execute_process(
  COMMAND "${PYTHON}" "${PACKAGER}" "${DATA}.tmp" --preload "${STAGE}/resources@/resources"
          "--js-output=${STAGE}/loader.js" --separate-metadata --no-node
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT EXISTS "${STAGE}/loader.js.metadata")
  message(FATAL_ERROR "Could not pack the browser's later resources: ${errors}")
endif()
file(RENAME "${DATA}.tmp" "${DATA}")
file(RENAME "${STAGE}/loader.js.metadata" "${META}")
