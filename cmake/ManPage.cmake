# Writes a manual page from a program's own --help text, so that the two cannot drift apart.
# Run as a script: cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DOUTPUT=...
#   [-DSUBCOMMANDS=ON] -DHOME_FOR_PROGRAM=... -P ManPage.cmake
# With SUBCOMMANDS, the subcommands listed by --help each get a section of their own help.

function(read_help variable)
  # The program may make its settings folder at start: it gets a home of its own here.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env KIT_DISPLAY=headless
            XDG_CONFIG_HOME=${HOME_FOR_PROGRAM} ${PROGRAM} ${ARGN} --help
    OUTPUT_VARIABLE text
    RESULT_VARIABLE status
    ERROR_QUIET)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} ${ARGN} --help failed (${status})")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The text as roff shows it unfilled: backslashes and minus signs kept, and no line taken
# for a request.
function(to_roff variable text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${variable} ".nf\n${text}\n.fi\n" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${HOME_FOR_PROGRAM})
string(TOUPPER "${NAME}" title)
read_help(help)
to_roff(body "${help}")
string(CONCAT page ".TH ${title} 1 \"\" \"Quillet\" \"User Commands\"\n"
         ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
         ".SH DESCRIPTION\n${body}")
if(SUBCOMMANDS)
  string(APPEND page ".SH SUBCOMMANDS\n")
  string(REGEX MATCHALL "\n  [a-z]+  " lines "${help}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" subcommand)
    read_help(subcommandHelp ${subcommand})
    to_roff(subcommandBody "${subcommandHelp}")
    string(APPEND page ".SS ${subcommand}\n${subcommandBody}")
  endforeach()
endif()
file(WRITE ${OUTPUT} "${page}")
