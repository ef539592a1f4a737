# Compile options for one part of the build only. The test build compiles
# the system's code (engine, audio, online layer, game, platform) at -O1
# this way, which runs the sanitized tests several times faster, while the
# tests, the fixture writers, the fuzz targets and the tools keep the build
# type's flags: their large files of test bodies compile more than twice as
# slowly at -O1 and run for only a small part of a test run. The test
# programs' own options (THORSK_TEST_COMPILE_OPTIONS) are set by the test
# command (scripts/test).
set(THORSK_SYSTEM_COMPILE_OPTIONS "" CACHE STRING
  "Compile options added to the system's own code (Lib/, Src/, platform/) but not to the tests, fixtures and tools")
set(THORSK_TEST_COMPILE_OPTIONS "" CACHE STRING
  "Compile options added to the test programs and their support code (tests/, not the fixture writers) only")

# thorsk_folder_compile_options(<options> <dir>...): adds the options (a
# list) to every library and executable defined in the folders and their
# sub-folders, after their own options.
function(thorsk_folder_compile_options options)
  foreach(dir ${ARGN})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        target_compile_options(${target} PRIVATE ${options})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    if(subdirs)
      thorsk_folder_compile_options("${options}" ${subdirs})
    endif()
  endforeach()
endfunction()
