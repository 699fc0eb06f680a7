# Run before libkit is linked: writes the linker's list of the data that the objects about to
# be linked define and export (vtables, VTTs and type information aside), whose references
# then stay preemptible. Each such object stays one for every image of a process, since a
# program may hold the copy that everyone uses; everything else libkit binds to its own
# definitions when it is linked.
#   cmake -DNM=... -DINPUTS=OBJECT|...|ARCHIVE -DOUTPUT=... -P ExportedData.cmake
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" inputs "${INPUTS}")
execute_process(COMMAND ${NM} -g --defined-only -P ${inputs}
  OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not list libkit's symbols: ${errors}")
endif()
# An archive's members are named in brackets, which a list would take for its own.
string(REGEX REPLACE "[][]" "" table "${table}")
string(REPLACE "\n" ";" rows "${table}")
set(names "")
foreach(row IN LISTS rows)
  # NAME TYPE [VALUE [SIZE]], in nm's portable form: data is B, C, D, G, R, S, V or u.
  if(NOT row MATCHES "^([^ :]+) [BCDGRSVu]( |$)")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(NOT name MATCHES "^_ZT[VTCIS]")
    list(APPEND names "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names ";\n  " body)
file(WRITE ${OUTPUT} "{\n  ${body};\n};\n")
