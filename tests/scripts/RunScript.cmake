# Plays a script with vantor-script in a fresh folder holding the delivered settings files and
# compares what it prints with the expected output.
# Run as: cmake -DDRIVER=... -DGAME_DIR=... -DSCRIPT=... -DEXPECTED=... -DWORK_DIR=... -P RunScript.cmake
# With -DSYNCTEST=N the script runs under `synctest N` and must print the same.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB settings "${GAME_DIR}/*.txt")
file(COPY ${settings} DESTINATION "${WORK_DIR}")
if(DEFINED SYNCTEST)
  file(READ "${SCRIPT}" lines)
  set(SCRIPT "${WORK_DIR}/checked-script")
  file(WRITE "${SCRIPT}" "synctest ${SYNCTEST}\n${lines}")
endif()
execute_process(COMMAND "${DRIVER}" "${SCRIPT}" WORKING_DIRECTORY "${WORK_DIR}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
file(READ "${EXPECTED}" expected)
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "exit ${result}\n${errors}\n--- printed:\n${output}\n--- expected:\n${expected}")
endif()
