# VANTREL_SOURCE_COMMIT: `git describe` of the checkout the sources are, for `vantrel-dcp --version`;
# empty when they are not a git checkout of their own (a release archive, even one unpacked inside
# another repository). A new commit makes the build configure again, so that the text stays true.
set(VANTREL_SOURCE_COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE failed
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${CMAKE_SOURCE_DIR}" sources)
  if(NOT failed AND EXISTS "${top}")
    file(REAL_PATH "${top}" top)
  endif()
  if(NOT failed AND top STREQUAL sources)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --always
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE VANTREL_SOURCE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # What a commit changes: HEAD, the branch it names, and the packed references.
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(watched --git-path HEAD --git-path packed-refs)
    if(branch)
      list(APPEND watched --git-path ${branch})
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse ${watched}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE paths OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" paths "${paths}")
    foreach(path IN LISTS paths)
      get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
      if(EXISTS "${path}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
      endif()
    endforeach()
  endif()
endif()
