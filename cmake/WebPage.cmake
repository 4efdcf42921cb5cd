# The page: the game's program for the browser (programs/WebMain.cpp), its HTML and script
# (dist/web/), the delivered settings files as its data, and the install rule that copies the
# finished folder for any static web host.
set(VANTOR_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
add_executable(vantor programs/WebMain.cpp programs/WindowGame.cpp programs/UserFolder.cpp)
target_link_libraries(vantor PRIVATE vantor_replay vantor_audio vantor_netscreen)
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The delivered settings files, as the page's data: they seed the player's folder.
foreach(name gamelogic.txt x_wing.txt tiefig.txt tiedef.txt)
  configure_file(${CMAKE_SOURCE_DIR}/game/${name} ${CMAKE_BINARY_DIR}/delivered/${name} COPYONLY)
endforeach()
target_link_options(vantor PRIVATE "SHELL:--preload-file ${CMAKE_BINARY_DIR}/delivered@/delivered" -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
  # SDL's audio and its callbacks call these of emscripten's library (in a file: make and the
  # shell would take the dollar signs).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  "-sEXPORTED_FUNCTIONS=_main")
set_target_properties(vantor PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VANTOR_PAGE_DIR}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/game/gamelogic.txt;${CMAKE_SOURCE_DIR}/game/x_wing.txt;${CMAKE_SOURCE_DIR}/game/tiefig.txt;${CMAKE_SOURCE_DIR}/game/tiedef.txt")
foreach(file index.html page.js page.css)
  configure_file(${CMAKE_SOURCE_DIR}/dist/web/${file} ${VANTOR_PAGE_DIR}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/assets/icons/vantor-32.png ${VANTOR_PAGE_DIR}/vantor.png COPYONLY)
install(DIRECTORY ${VANTOR_PAGE_DIR}/ DESTINATION .)
