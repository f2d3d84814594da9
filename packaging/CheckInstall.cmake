# Installs a build tree into a scratch prefix and checks that every file is in its
# freedesktop place and the menu entry and MIME types are well formed.
# cmake -DBUILD=<build dir> -DPREFIX=<scratch dir> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(installed bin/haulmark bin/haulmark-cli share/applications/haulmark.desktop
                  share/icons/hicolor/scalable/apps/haulmark.svg share/mime/packages/haulmark.xml)
  if(NOT EXISTS "${PREFIX}/${installed}")
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(READ "${PREFIX}/share/mime/packages/haulmark.xml" mime)
foreach(glob "*.xsb" "*.sok" "*.slv")
  string(FIND "${mime}" "pattern=\"${glob}\"" at)
  if(at LESS 0)
    message(FATAL_ERROR "no MIME type for ${glob}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${PREFIX}/share/applications/haulmark.desktop"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
find_program(XMLLINT xmllint)
if(XMLLINT)
  execute_process(COMMAND "${XMLLINT}" --noout "${PREFIX}/share/mime/packages/haulmark.xml"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the MIME types are not well-formed XML")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
