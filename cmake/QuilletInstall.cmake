# Installing: the host's folder as one unit under lib/quillet, the two programs in bin, and
# what the desktop offers (entries, icons, manual pages, completion) under share. Each
# program finds its folder from its own place, so any prefix works; links inside are
# relative, and only Support/tidy points out, at the system's tidy.

set(QUILLET_INSTALL_DIR lib/quillet)
set(QUILLET_STAGING_DIR ${CMAKE_BINARY_DIR}/install-files)
# A prefix as the install step sees it, staging (DESTDIR) included.
set(QUILLET_INSTALL_ROOT [[$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}]])

# The kit's libraries lie in the folder's lib/, found by each image from its own folder; the
# kit loads its display library from beside itself. The test driver is not installed.
#
# In the build tree the programs and images find the kit by the full path of its folder. Left
# to itself, CMake would end that search path with an empty entry, kept as room for the
# installed one; the loader takes an empty entry for the working folder, so that every
# library would be looked for there first, and one planted there loaded. The build tree
# therefore carries the plain path, made long enough for the installed one, and the install
# writes the installed path over it.
set(QUILLET_TREE_RPATH ${PROJECT_BINARY_DIR}/kit)
string(LENGTH "${QUILLET_TREE_RPATH}" QUILLET_TREE_RPATH_LENGTH)
while(QUILLET_TREE_RPATH_LENGTH LESS 14)
  string(APPEND QUILLET_TREE_RPATH "/.")
  string(LENGTH "${QUILLET_TREE_RPATH}" QUILLET_TREE_RPATH_LENGTH)
endwhile()
set(QUILLET_PLACED_IMAGES quillet Lexitint Trimlet Huewave)
set_target_properties(${QUILLET_PLACED_IMAGES} PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "${QUILLET_TREE_RPATH}")
set(QUILLET_PROGRAM_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
install(TARGETS kit kit-display LIBRARY DESTINATION ${QUILLET_INSTALL_DIR}/lib)
install(TARGETS quillet RUNTIME DESTINATION ${QUILLET_INSTALL_DIR})
# The one Lexitint image; Languages/ holds a name for it per word file.
install(TARGETS Lexitint LIBRARY DESTINATION ${QUILLET_INSTALL_DIR}/Support
  PERMISSIONS ${QUILLET_PROGRAM_PERMISSIONS})
install(TARGETS Trimlet Huewave LIBRARY DESTINATION ${QUILLET_INSTALL_DIR}/Tools
  PERMISSIONS ${QUILLET_PROGRAM_PERMISSIONS})
install(FILES huewave/Help.html DESTINATION ${QUILLET_INSTALL_DIR}/Tools)
install(FILES huewave/Help.html DESTINATION ${QUILLET_INSTALL_DIR})

# Every word file and shipped colour set of the folder as it is when installing, each word
# file with its name of the image.
install(DIRECTORY wordfiles/ DESTINATION ${QUILLET_INSTALL_DIR}/Languages/Wordfiles
  FILES_MATCHING PATTERN "WordFile*" PATTERN "ColorSet*")
if(QUILLET_TIDY_PROGRAM)
  set(QUILLET_SYSTEM_TIDY ${QUILLET_TIDY_PROGRAM})
else()
  set(QUILLET_SYSTEM_TIDY /usr/bin/tidy)
endif()
install(CODE "set(QUILLET_FOLDER \"${QUILLET_INSTALL_ROOT}/${QUILLET_INSTALL_DIR}\")
  set(QUILLET_BIN \"${QUILLET_INSTALL_ROOT}/bin\")
  set(QUILLET_SYSTEM_TIDY \"${QUILLET_SYSTEM_TIDY}\")")
install(CODE [[
  # The installed search paths, written over the build tree's (see above).
  file(RPATH_SET FILE "${QUILLET_FOLDER}/quillet" NEW_RPATH "$ORIGIN/lib")
  foreach(image Support/Lexitint Tools/Trimlet Tools/Huewave)
    file(RPATH_SET FILE "${QUILLET_FOLDER}/${image}" NEW_RPATH "$ORIGIN/../lib")
  endforeach()
  file(GLOB wordFiles RELATIVE "${QUILLET_FOLDER}/Languages/Wordfiles"
    "${QUILLET_FOLDER}/Languages/Wordfiles/WordFile*")
  foreach(wordFile IN LISTS wordFiles)
    string(SUBSTRING "${wordFile}" 8 -1 language)
    file(CREATE_LINK ../Support/Lexitint "${QUILLET_FOLDER}/Languages/Lexitint-Lang-${language}"
      SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY "${QUILLET_FOLDER}/Support" "${QUILLET_BIN}")
  file(CREATE_LINK "${QUILLET_SYSTEM_TIDY}" "${QUILLET_FOLDER}/Support/tidy" SYMBOLIC)
  file(CREATE_LINK ../lib/quillet/quillet "${QUILLET_BIN}/quillet" SYMBOLIC)
  file(CREATE_LINK ../lib/quillet/Tools/Huewave "${QUILLET_BIN}/huewave" SYMBOLIC)
]])

# The MIME types the editor colours, from the extensions of the word files we ship, as the
# system's shared MIME database names them.
set(QUILLET_MIME_TYPES "text/plain")
set(QUILLET_MIME_GLOBS /usr/share/mime/globs2)
file(GLOB QUILLET_SHIPPED_WORD_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/wordfiles/WordFile*)
if(EXISTS ${QUILLET_MIME_GLOBS})
  file(STRINGS ${QUILLET_MIME_GLOBS} QUILLET_GLOB_LINES REGEX "^[0-9]+:[^:]+:\\*\\.[^:]+$")
  foreach(wordFile IN LISTS QUILLET_SHIPPED_WORD_FILES)
    file(STRINGS ${wordFile} firstLine LIMIT_COUNT 1)
    if(NOT firstLine MATCHES "File Extensions = (.*)$")
      continue()
    endif()
    string(REPLACE " " ";" extensions "${CMAKE_MATCH_1}")
    foreach(extension IN LISTS extensions)
      foreach(globLine IN LISTS QUILLET_GLOB_LINES)
        if(globLine MATCHES "^[0-9]+:([^:]+):\\*\\.(.*)$" AND CMAKE_MATCH_2 STREQUAL extension)
          list(APPEND QUILLET_MIME_TYPES ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endforeach()
  endforeach()
else()
  message(WARNING "${QUILLET_MIME_GLOBS} is missing (Debian's shared-mime-info): the editor's "
    "desktop entry declares text/plain alone")
endif()
list(REMOVE_DUPLICATES QUILLET_MIME_TYPES)
list(SORT QUILLET_MIME_TYPES)
list(JOIN QUILLET_MIME_TYPES ";" QUILLET_MIME_TYPES)
string(APPEND QUILLET_MIME_TYPES ";")
configure_file(host/desktop/quillet.desktop.in ${QUILLET_STAGING_DIR}/quillet.desktop @ONLY)

# Huewave's entry, run by its name in bin.
set(HUEWAVE_PROGRAM huewave)
set(HUEWAVE_ICON huewave)
set(HUEWAVE_SMALL_ICON huewave)
configure_file(huewave/desktop/huewave.desktop.in ${QUILLET_STAGING_DIR}/huewave.desktop @ONLY)

set(QUILLET_ICONS_DIR share/icons/hicolor)
install(FILES ${QUILLET_STAGING_DIR}/quillet.desktop ${QUILLET_STAGING_DIR}/huewave.desktop
  DESTINATION share/applications)
install(FILES host/desktop/quillet.svg DESTINATION ${QUILLET_ICONS_DIR}/scalable/apps)
install(FILES huewave/desktop/huewave-large.svg DESTINATION ${QUILLET_ICONS_DIR}/scalable/apps
  RENAME huewave.svg)
install(FILES huewave/desktop/huewave-small.svg DESTINATION ${QUILLET_ICONS_DIR}/16x16/apps
  RENAME huewave.svg)
install(FILES host/desktop/quillet.bash DESTINATION share/bash-completion/completions
  RENAME quillet)

# The manual pages, from the programs' --help once they are built.
set(QUILLET_MAN_DIR ${CMAKE_BINARY_DIR}/man)
add_custom_command(OUTPUT ${QUILLET_MAN_DIR}/quillet.1
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quillet> -DNAME=quillet
          "-DSUMMARY=the host of the Lexitint, Trimlet and Huewave add-ons"
          -DSUBCOMMANDS=ON -DHOME_FOR_PROGRAM=${QUILLET_MAN_DIR}/home
          -DOUTPUT=${QUILLET_MAN_DIR}/quillet.1 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS quillet ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing quillet(1) from quillet --help")
add_custom_command(OUTPUT ${QUILLET_MAN_DIR}/huewave.1
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Huewave> -DNAME=huewave
          "-DSUMMARY=gradient-coloured HTML from a line of text"
          -DHOME_FOR_PROGRAM=${QUILLET_MAN_DIR}/home
          -DOUTPUT=${QUILLET_MAN_DIR}/huewave.1 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS Huewave ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing huewave(1) from Huewave --help")
add_custom_target(manual_pages ALL DEPENDS ${QUILLET_MAN_DIR}/quillet.1 ${QUILLET_MAN_DIR}/huewave.1)
install(FILES ${QUILLET_MAN_DIR}/quillet.1 ${QUILLET_MAN_DIR}/huewave.1 DESTINATION share/man/man1)
