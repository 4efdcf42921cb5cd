# Plays a script round with the Windows script driver under Wine and with the Linux one, each in a
# fresh folder holding the delivered settings files: both must print the expected output, to the
# byte. Run as: cmake -DWINDOWS_DRIVER=... -DLINUX_DRIVER=... -DGAME_DIR=... -DSCRIPT=...
#                     -DEXPECTED=... -DWORK_DIR=... -P CompareScript.cmake
file(READ "${EXPECTED}" expected)
foreach(system Windows Linux)
  set(folder "${WORK_DIR}/${system}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  file(GLOB settings "${GAME_DIR}/*.txt")
  file(COPY ${settings} DESTINATION "${folder}")
  if(system STREQUAL "Windows")
    set(command wine "${WINDOWS_DRIVER}")
  else()
    set(command "${LINUX_DRIVER}")
  endif()
  execute_process(COMMAND ${command} "${SCRIPT}" WORKING_DIRECTORY "${folder}"
                  OUTPUT_FILE "${folder}/printed" ERROR_VARIABLE errors RESULT_VARIABLE result)
  file(READ "${folder}/printed" printed)
  if(NOT result EQUAL 0 OR NOT printed STREQUAL expected)
    message(FATAL_ERROR "${system}: exit ${result}\n${errors}\n--- printed (${folder}/printed):\n${printed}")
  endif()
endforeach()
