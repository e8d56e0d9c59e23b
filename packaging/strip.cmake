# Run by CPack on the staged install before the package is made: strips the
# binary the way Debian's packaging tools do, symbols and the .comment and
# .note sections (compiler version strings) alike.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/quarvel"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/quarvel")
if(NOT binaries)
  message(FATAL_ERROR "no quarvel binary under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(binary ${binaries})
  execute_process(COMMAND ${CPACK_QV_STRIP} --remove-section=.comment --remove-section=.note ${binary}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip failed on ${binary}")
  endif()
endforeach()
