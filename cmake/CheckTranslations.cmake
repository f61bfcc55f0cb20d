# The translation is whole: lupdate run over the sources would leave TS unchanged (no text is
# missing from it, none is left over), and every message has a finished translation.
# cmake -DLUPDATE=… -DTS=… -DSOURCE_DIR=… -DWORK_DIR=… "-DARGS=a|b|…" -P CheckTranslations.cmake
string(REPLACE "|" ";" args "${ARGS}")
get_filename_component(name "${TS}" NAME)
set(copy "${WORK_DIR}/${name}")
file(COPY_FILE "${TS}" "${copy}")
execute_process(COMMAND "${LUPDATE}" ${args} -ts "${copy}"
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${errors}")
endif()
file(READ "${TS}" stored)
file(READ "${copy}" updated)
if(NOT stored STREQUAL updated)
  execute_process(COMMAND diff -u "${TS}" "${copy}")
  message(FATAL_ERROR "${name} is not up to date with the sources: run "
    "`cmake --build build --target update_translations` and translate what it adds")
endif()
foreach(mark "type=\"unfinished\"" "type=\"vanished\"" "type=\"obsolete\"" "<translation></translation>"
    "<translation/>")
  string(FIND "${stored}" "${mark}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} has a message that is not finished (${mark})")
  endif()
endforeach()
message(STATUS "${name}: up to date, every message finished")
