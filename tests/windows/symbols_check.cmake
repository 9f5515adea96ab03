# The add-on's morvex.dll against the symbols archive, as support reads a
# crash: the library carries no debug section but a link to
# morvex.dll.debug (name and CRC), the symbols archive holds that file
# alone, and an address in the library reads back as its function and
# source line once the two lie side by side.
#
#   cmake -DLIBRARY=<the archive's morvex.dll> -DSYMBOLS=<the unpacked symbols archive>
#         -DOBJDUMP=<objdump> -DADDR2LINE=<addr2line> -DWORK=<scratch folder>
#         -P symbols_check.cmake
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE symbol_files LIST_DIRECTORIES false RELATIVE ${SYMBOLS} ${SYMBOLS}/*)
if(NOT symbol_files STREQUAL "morvex/application/morvex.dll.debug")
  message(FATAL_ERROR "the symbols archive holds '${symbol_files}'")
endif()

execute_process(COMMAND ${OBJDUMP} -h ${LIBRARY} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n +[0-9]+ +[^ \n]+" rows "${headers}")
set(sections "")
foreach(row ${rows})
  string(REGEX REPLACE "\n +[0-9]+ +" "" section "${row}")
  list(APPEND sections ${section})
endforeach()
message(STATUS "sections: ${sections}")
foreach(section ${sections})
  if(section MATCHES "^\\.(debug|zdebug)")
    message(FATAL_ERROR "the library carries the debug section ${section}")
  endif()
endforeach()
if(NOT ".gnu_debuglink" IN_LIST sections)
  message(FATAL_ERROR "the library does not name its debug information")
endif()

# ufusr's address as a crash report gives it: the library's image base plus
# the fault's offset in the module.
execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE directories COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "ImageBase[ \t]+([0-9a-fA-F]+)" found "${directories}")
set(image_base ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[ *([0-9]+)\\] ufusr\n" found "${directories}")
set(ordinal_index ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[ *${ordinal_index}\\] \\+base\\[ *[0-9]+\\] ([0-9a-fA-F]+) Export RVA" found
  "${directories}")
set(offset ${CMAKE_MATCH_1})
if(NOT image_base OR NOT offset)
  message(FATAL_ERROR "no image base or no export ufusr in:\n${directories}")
endif()
math(EXPR address "0x${image_base} + 0x${offset}" OUTPUT_FORMAT HEXADECIMAL)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${LIBRARY} ${SYMBOLS}/morvex/application/morvex.dll.debug DESTINATION ${WORK})
execute_process(COMMAND ${ADDR2LINE} -f -C -e ${WORK}/morvex.dll ${address}
  OUTPUT_VARIABLE read_back COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${address}: ${read_back}")
if(NOT read_back MATCHES "^ufusr\n[^\n]*/src/entry/ufusr\\.cpp:[0-9]+")
  message(FATAL_ERROR "the address ${address} of ufusr reads back as '${read_back}'")
endif()
