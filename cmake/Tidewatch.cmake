# tidewatch_library(name DEPS ...): one library from every source file of a folder.
function(tidewatch_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tidewatch_room_test(NAME name [BUS] COMMAND command...): a test that CTest
# runs in a room of its own in the build folder, which holds its temporary
# and runtime folders and its buses' sockets, so nothing it makes lands in the
# machine's temporary folder, even when the run is interrupted; with BUS on a
# private session bus (tests/support/test_room.sh).
function(tidewatch_room_test)
  cmake_parse_arguments(ARG "BUS" "NAME" "COMMAND" ${ARGN})
  set(bus "")
  if(ARG_BUS)
    set(bus --bus)
  endif()
  add_test(NAME ${ARG_NAME} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/test_room.sh ${bus}
                                    ${PROJECT_BINARY_DIR}/rooms -- ${ARG_COMMAND})
  # A text built with too few arguments, and a bus daemon's complaint about
  # its file limit, are noise that hides what a failing run says.
  set_tests_properties(${ARG_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION
                                              "QString::arg: [0-9]+ argument\\(s\\) missing;Failed to set fd limit")
endfunction()

# tidewatch_tests(name [NEEDS room|bus] DEPS ... PROPERTIES ...): one
# GoogleTest program from every *_test.cpp of a folder, run by CTest as one
# test in a room of its own, so the program starts once. --gtest_brief keeps
# the output of a failing run to the failing cases and their messages. NEEDS
# says what the program cannot run without: room, its own temporary and
# runtime folders (a Qt application makes its runtime folder in the
# temporary folder otherwise); bus, those and a private session bus. Started
# without them, it says so and stops (tests/support/test_main.cpp).
function(tidewatch_tests name)
  cmake_parse_arguments(ARG "" "NEEDS" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE TIDEWATCH_TEST_NEEDS="${ARG_NEEDS}")
  set(bus "")
  if(ARG_NEEDS STREQUAL "bus")
    set(bus BUS)
  endif()
  tidewatch_room_test(NAME ${name} ${bus} COMMAND $<TARGET_FILE:${name}> --gtest_brief=1)
  if(ARG_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
  endif()
endfunction()

# tidewatch_layout(): where the program's parts go, inside the install prefix:
# the program in bin, the reminder companion in libexec/tidewatch, the device
# module in lib/tidewatch, the resources in share/tidewatch (GNUInstallDirs'
# folders). The programs find each other, the module and the resources by the
# relative paths between these folders, so an installed tree works wherever it
# is moved; the build folder lays out its executables (tests and benchmarks
# too), the module and the resources the same way.
macro(tidewatch_layout)
  foreach(dir BINDIR LIBEXECDIR LIBDIR DATADIR)
    file(RELATIVE_PATH TIDEWATCH_${dir} ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_${dir}})
    if(TIDEWATCH_${dir} MATCHES "^\\.\\.(/|$)")
      message(FATAL_ERROR "CMAKE_INSTALL_${dir} (${CMAKE_INSTALL_FULL_${dir}}) must lie inside CMAKE_INSTALL_PREFIX")
    endif()
  endforeach()
  set(TIDEWATCH_COMPANION_DIR ${TIDEWATCH_LIBEXECDIR}/tidewatch)
  set(TIDEWATCH_BUNDLE_DIR ${TIDEWATCH_DATADIR}/tidewatch)
  set(TIDEWATCH_DEVICES_DIR ${TIDEWATCH_LIBDIR}/tidewatch)
  set(TIDEWATCH_DEVICES tidewatch-devices)
  set(TIDEWATCH_DEVICES_FILE ${CMAKE_SHARED_MODULE_PREFIX}${TIDEWATCH_DEVICES}${CMAKE_SHARED_MODULE_SUFFIX})
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${TIDEWATCH_BINDIR})
  # The build folder's resources are the source's, linked.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/${TIDEWATCH_BUNDLE_DIR})
  foreach(folder Sounds Icons)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/resources/${folder} ${PROJECT_BINARY_DIR}/${TIDEWATCH_BUNDLE_DIR}/${folder}
         SYMBOLIC)
  endforeach()
  # What every install from this build folder wrote (see install_record.cmake).
  set(TIDEWATCH_INSTALL_RECORD ${PROJECT_BINARY_DIR}/install_record.txt)
endmacro()

# tidewatch_install(TARGETS|FILES|DIRECTORY items... DESTINATION dir [RENAME name]):
# install() that first notes in the build folder's install record each file it
# will write and each folder it will make, so uninstalling removes them also
# after a reinstall or an install that failed midway. DIRECTORY copies each
# folder whole.
function(tidewatch_install kind)
  cmake_parse_arguments(ARG "" "DESTINATION;RENAME" "" ${ARGN})
  set(names "")
  set(trees "")
  foreach(item IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(kind STREQUAL "TARGETS")
      string(APPEND names " \"$<TARGET_FILE_NAME:${item}>\"")
    elseif(kind STREQUAL "FILES")
      get_filename_component(name ${item} NAME)
      if(ARG_RENAME)
        set(name ${ARG_RENAME})
      endif()
      string(APPEND names " \"${name}\"")
    elseif(kind STREQUAL "DIRECTORY")
      get_filename_component(tree ${item} ABSOLUTE)
      string(APPEND trees " \"${tree}\"")
    else()
      message(FATAL_ERROR "tidewatch_install: TARGETS, FILES or DIRECTORY, not ${kind}")
    endif()
  endforeach()
  install(CODE "include(\"${PROJECT_SOURCE_DIR}/cmake/install_record.cmake\")
    tidewatch_note_install(\"${TIDEWATCH_INSTALL_RECORD}\" \"${ARG_DESTINATION}\" NAMES${names} TREES${trees})")
  if(kind STREQUAL "TARGETS")
    install(TARGETS ${ARG_UNPARSED_ARGUMENTS} RUNTIME DESTINATION ${ARG_DESTINATION} LIBRARY DESTINATION ${ARG_DESTINATION})
  elseif(ARG_RENAME)
    install(${kind} ${ARG_UNPARSED_ARGUMENTS} DESTINATION ${ARG_DESTINATION} RENAME ${ARG_RENAME})
  else()
    install(${kind} ${ARG_UNPARSED_ARGUMENTS} DESTINATION ${ARG_DESTINATION})
  endif()
endfunction()
