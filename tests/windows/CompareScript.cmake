# Plays a script with the Windows script driver under Wine and with the Linux one, each in a fresh
# folder holding the delivered settings files: both must print the same, to the byte, and the
# expected output where one is given (-DEXPECTED); the pictures it shoots (`shot NAME.bmp`) must
# be the same files on both.
# Run as: cmake -DWINDOWS_DRIVER=... -DLINUX_DRIVER=... -DGAME_DIR=... -DSCRIPT=... [-DEXPECTED=...]
#               -DWORK_DIR=... -P CompareScript.cmake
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
  file(READ "${folder}/printed" printed_${system})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${system}: exit ${result}\n${errors}")
  endif()
endforeach()
if(NOT printed_Windows STREQUAL printed_Linux)
  message(FATAL_ERROR "Windows printed otherwise than Linux (${WORK_DIR}/*/printed):\n${printed_Windows}")
endif()
if(DEFINED EXPECTED)
  file(READ "${EXPECTED}" expected)
  if(NOT printed_Linux STREQUAL expected)
    message(FATAL_ERROR "both printed otherwise than expected:\n${printed_Linux}")
  endif()
endif()
file(GLOB shots RELATIVE "${WORK_DIR}/Linux" "${WORK_DIR}/Linux/*.bmp")
foreach(shot ${shots})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/Linux/${shot}" "${WORK_DIR}/Windows/${shot}"
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${shot} differs between Linux and Windows (${WORK_DIR})")
  endif()
endforeach()
