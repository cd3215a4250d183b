# Unity builds: each target compiles its sources in batches, one compiler run per
# batch, so the headers a batch shares are parsed once instead of once per file.
# QUANTELO_UNITY=OFF compiles every file on its own (scripts/check-unity-off
# compiles a sample of files that way in every run).
#
# The files of a batch share one translation unit: a name in an anonymous
# namespace or a macro of one file is seen by the files after it. Names of that
# kind carry the file's own subject (no two files of a target share one), and
# a .cpp that defines a macro undefines it at its end. Batches follow the sorted
# file names, so a new file shifts the files after it into other batches: the
# rule holds for every pair of files of a target, not only today's neighbours.
#
# The library's batch size was measured on two cores (scripts/build-profile):
# past about 16 files a batch saves little more and a change to one file
# recompiles more.
option(QUANTELO_UNITY "Compile each target in batches of files (unity build)" ON)
set(QUANTELO_UNITY_LIBRARY_BATCH 16 CACHE STRING "Files per batch of the client library")
# A test program's files are small beside the headers and fixtures they share:
# each batch parses those and instantiates and compiles their templates anew
# (21 of the stores' test files in one batch took a fifth less time than in a
# batch of 16 and one of 5). Test programs compile in batches of 48, most in
# one; a change to one test file recompiles about a minute of one core.
set(QUANTELO_UNITY_TEST_BATCH 48 CACHE STRING "Files per batch of a test program")
# An application library's files share the Qt headers and the layers below:
# batches of 32 took a fifth less CPU time than batches of 16 (1,394 against
# 1,764 s for the libraries, ccache off), the chart's largest batch 1.6 GB;
# a change to one file recompiles under a minute and a half of one core.
set(QUANTELO_UNITY_APP_BATCH 32 CACHE STRING "Files per batch of an application library")

# Turns the unity build on for one target with the given batch size.
function(quantelo_unity target batch_size)
  if(QUANTELO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                                               UNITY_BUILD_BATCH_SIZE ${batch_size})
  endif()
endfunction()

# Compiles the given files on their own, outside any batch (files with
# definitions of their own, or that must not share a translation unit).
function(quantelo_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Runs Qt's moc only for the target's files that declare Q_OBJECT or Q_GADGET:
# the others are skipped, and a target without any gets no moc step at all.
function(quantelo_automoc target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_any OFF)
  foreach(_source ${_sources})
    if(NOT IS_ABSOLUTE ${_source})
      set(_source ${_dir}/${_source})
    endif()
    if(NOT _source MATCHES "\\.(h|cpp)$" OR NOT EXISTS ${_source})
      continue()
    endif()
    file(STRINGS ${_source} _hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(_hits)
      set(_any ON)
    else()
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOMOC ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${_any})
endfunction()
