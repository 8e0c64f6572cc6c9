# Build settings shared by the product library, the tests and the benchmarks.

# JUCE configuration for every target that compiles JUCE modules. Debian's JUCE ships without its
# bundled image and compression libraries, so the system ones are linked instead.
set(OSTRIVO_JUCE_DEFINITIONS
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_VST3_CAN_REPLACE_VST2=0
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_REPORT_APP_USAGE=0
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_INCLUDE_PNGLIB_CODE=0
  JUCE_INCLUDE_JPEGLIB_CODE=0
  JUCE_INCLUDE_ZLIB_CODE=0
  JUCE_STRICT_REFCOUNTEDPOINTER=1
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

set(OSTRIVO_JUCE_SYSTEM_LIBS png jpeg z)

# The debug information of our own code in a Debug build. The sanitizer builds take -g1 (function
# names and line tables: their reports still name file and line), which compiles and links faster.
set(OSTRIVO_DEBUG_INFO "-g" CACHE STRING "Debug information flag for our own code in Debug builds")

# Warnings for the code we write; JUCE's own sources compile with their defaults.
set(OSTRIVO_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wstrict-aliasing -Wuninitialized -Wunused-parameter
  -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wno-implicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized> -Wno-ignored-qualifiers -Wswitch-enum
  -Wredundant-decls
  -Wno-strict-overflow -Wshadow -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
  # Debug information for our own code even where the build leaves it out for third-party code.
  $<$<CONFIG:Debug>:${OSTRIVO_DEBUG_INFO}>)

# A sanitizer build instruments our own code (and the third-party code it inlines); JUCE's module
# sources compile as usual, which keeps that build quick. Every binary links the runtimes.
set(OSTRIVO_SANITIZE "" CACHE STRING "Sanitizers for our own code, e.g. address,undefined")
if(OSTRIVO_SANITIZE)
  list(APPEND OSTRIVO_WARNING_FLAGS -fsanitize=${OSTRIVO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${OSTRIVO_SANITIZE})
endif()
# The sanitizer builds compile with Clang (their presets choose it): it compiles instrumented code
# in about 60 % of GCC's time. Clang fuses a * b + c into one rounding by default where the target
# has the instruction; GCC in ISO mode, which builds the product, never does. The same rounding
# keeps every kernel's results, and the bit-for-bit comparisons between them, those of the product.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-ffp-contract=off)
endif()
# ThreadSanitizer must see the framework's atomics as well: a hand-over through an uninstrumented
# one (a lock-free FIFO's indices) would look like a race to it. So there JUCE is instrumented too.
if(OSTRIVO_SANITIZE MATCHES "thread")
  add_compile_options(-fsanitize=thread)
endif()

# At the sanitizer build's -O1, GCC 12 reports a write past the end in JUCE's reference counting
# (an inlined atomic increment) that is not there; JUCE's own sources compile without that warning.
set(OSTRIVO_JUCE_SANITIZED_OPTIONS)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(OSTRIVO_JUCE_SANITIZED_OPTIONS -Wno-stringop-overflow)
endif()
if(OSTRIVO_SANITIZE)
  file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.cpp")
  set_source_files_properties(${juce_module_sources} PROPERTIES
    COMPILE_OPTIONS "${OSTRIVO_JUCE_SANITIZED_OPTIONS}")
endif()
# The ThreadSanitizer build is headless (OSTRIVO_HEADLESS) and its tests open no window: JUCE's
# graphics and GUI modules are linked (the plug-in framework refers to them) but never run, so they
# compile uninstrumented and unoptimised, which takes a fraction of the time.
if(OSTRIVO_SANITIZE MATCHES "thread")
  file(GLOB juce_gui_sources "${JUCE_MODULES_DIR}/juce_graphics/juce_*.cpp"
    "${JUCE_MODULES_DIR}/juce_gui_basics/juce_*.cpp" "${JUCE_MODULES_DIR}/juce_gui_extra/juce_*.cpp")
  set_source_files_properties(${juce_gui_sources} PROPERTIES
    COMPILE_OPTIONS "${OSTRIVO_JUCE_SANITIZED_OPTIONS};-fno-sanitize=thread;-O0")
endif()

# The optimisation of the tests' own code (and a sanitizer build's benchmarks), where it differs
# from the build type's: the product they test keeps the build's level. The Release build compiles
# the tests at -O1, the AddressSanitizer build at -O0 (both much quicker to compile). Targets that
# share the tests' precompiled header need the same __OPTIMIZE__ (any -O1 and above share it).
set(OSTRIVO_TEST_OPTIMIZATION "" CACHE STRING
  "Optimisation flag for the tests' and benchmarks' code, e.g. -O0 (empty: the build type's)")
function(ostrivo_test_optimization target)
  if(OSTRIVO_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE ${OSTRIVO_TEST_OPTIMIZATION})
  endif()
endfunction()

# Test and benchmark executables link at a fixed address (not position-independent): each test
# case runs in a process of its own, and an executable of this size otherwise spends much of its
# start relocating itself (about a third of an ASan test process's start). ThreadSanitizer keeps
# its usual layout, and a cross build its own.
function(ostrivo_fixed_address target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT OSTRIVO_SANITIZE MATCHES "thread")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# Test and benchmark executables link with LLVM's linker where the compiler can use it (Debian's
# lld, which scripts/setup.sh installs): it links them in about half the time of the default
# linker, and a test build links some forty of them. The product's bundles keep the default one.
# OSTRIVO_TEST_LINKER names another (bfd, gold, ...); empty: the default.
set(OSTRIVO_TEST_LINKER "lld" CACHE STRING "Linker for test and benchmark executables (empty: default)")
if(OSTRIVO_TEST_LINKER AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${OSTRIVO_TEST_LINKER}" OSTRIVO_HAS_TEST_LINKER_${OSTRIVO_TEST_LINKER})
endif()
function(ostrivo_test_linker target)
  if(OSTRIVO_TEST_LINKER AND OSTRIVO_HAS_TEST_LINKER_${OSTRIVO_TEST_LINKER})
    target_link_options(${target} PRIVATE "-fuse-ld=${OSTRIVO_TEST_LINKER}")
  endif()
endfunction()

function(ostrivo_own_sources)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${OSTRIVO_WARNING_FLAGS}")
endfunction()

# Lets a test or benchmark executable link the product library with the same JUCE configuration.
function(ostrivo_link_product target)
  target_link_libraries(${target} PRIVATE Ostrivo)
  target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
  target_compile_definitions(${target} PRIVATE
    $<TARGET_PROPERTY:Ostrivo,COMPILE_DEFINITIONS>)
endfunction()

# Precompiled headers. Nearly every one of our translation units includes the JUCE module headers,
# and parsing them takes most of its compile time; each target that compiles our code parses them
# once into a precompiled header instead. The header is compiled with the flags of our own sources
# (the sanitizers and debug information decide where GCC accepts it). JUCE's module sources must
# start their translation unit themselves and go without it.
option(OSTRIVO_PRECOMPILE_HEADERS "Precompile the JUCE headers for our own sources" ON)
# The modules the product's code includes (with the ones they need).
set(OSTRIVO_PCH_JUCE
  "<juce_audio_processors/juce_audio_processors.h$<ANGLE-R>"
  "<juce_dsp/juce_dsp.h$<ANGLE-R>"
  "<juce_gui_extra/juce_gui_extra.h$<ANGLE-R>")

# Gives a target a precompiled header of the headers named (written as "<header$<ANGLE-R>", e.g.
# ${OSTRIVO_PCH_JUCE}). Call it in the folder that defines the target.
function(ostrivo_precompile_headers target)
  if(NOT OSTRIVO_PRECOMPILE_HEADERS)
    return()
  endif()
  set(headers)
  foreach(header IN LISTS ARGN)
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_source_files_properties(
    "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx"
    PROPERTIES COMPILE_OPTIONS "${OSTRIVO_WARNING_FLAGS}")
  file(GLOB juce_module_sources "${JUCE_MODULES_DIR}/*/juce_*.c" "${JUCE_MODULES_DIR}/*/juce_*.cpp")
  set_source_files_properties(${juce_module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Lets a target use another's precompiled header (same JUCE configuration, same flags).
function(ostrivo_reuse_precompiled_headers target from)
  if(OSTRIVO_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# A COFF object holds at most 32767 sections unless told otherwise, and a batch of our sources (each
# inline function a section of its own) can need more.
if(MINGW)
  add_compile_options(-Wa,-mbig-obj)
endif()

# Batched compilation. Our source files compile in batches, one translation unit including several
# of them, so that the JUCE headers are parsed (or their precompiled form loaded, a few seconds of
# mapping each) once per batch instead of once per file. Each unit also instantiates and emits
# anew the inline code its files share (JUCE's, the standard library's, GoogleTest's): a unit costs
# several seconds before its files' own code, so the batches are large (the product's engine code
# in one, the editor's in two; a Release build of the product takes about 40 % less CPU time than
# with batches of 8). A batch size of 1 compiles each file alone (that shows a file that misses an
# include).
set(OSTRIVO_BATCH_SIZE 40 CACHE STRING "Source files of the product per compiled batch (1: each alone)")
set(OSTRIVO_TEST_BATCH_SIZE 32 CACHE STRING
  "Test or benchmark files per compiled batch (1: each alone)")

# Sets out_var to the translation units that compile the given .cpp files: the files themselves, or
# batch files "<name>_<n>.cpp" in the binary folder that include them. The batch size is
# OSTRIVO_BATCH_SIZE, or the one given after SIZE:
#   ostrivo_batch_sources(<out_var> <name> [SIZE <n>] <files>...)
# Files whose file-local (anonymous namespace or static) names clash with another file's must be
# left out of the list and compiled alone.
function(ostrivo_batch_sources out_var name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SIZE" "")
  set(size ${OSTRIVO_BATCH_SIZE})
  if(DEFINED arg_SIZE)
    set(size ${arg_SIZE})
  endif()
  set(sources ${arg_UNPARSED_ARGUMENTS})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(SORT sources)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/batches")
  if(size LESS_EQUAL 1)
    set(units ${sources})
  else()
    set(units)
    set(content "")
    set(count 0)
    list(LENGTH sources remaining)
    # As few batches as the size allows, of even sizes (a last small batch would cost a whole
    # unit's start for a few files, and a large one would end the build alone).
    math(EXPR batches "(${remaining} + ${size} - 1) / ${size}")
    set(batch_size 0)
    foreach(source IN LISTS sources)
      if(count EQUAL 0)
        # This batch's share of the files left: spread over the batches left, the larger first.
        list(LENGTH units made)
        math(EXPR left "${batches} - ${made}")
        math(EXPR batch_size "(${remaining} + ${left} - 1) / ${left}")
      endif()
      # Relative, so that the batch reads the same in every checkout (for the compiler cache).
      file(RELATIVE_PATH path "${folder}" "${source}")
      string(APPEND content "#include \"${path}\"\n")
      math(EXPR count "${count} + 1")
      math(EXPR remaining "${remaining} - 1")
      if(count EQUAL batch_size OR remaining EQUAL 0)
        list(LENGTH units index)
        set(unit "${folder}/${name}_${index}.cpp")
        # Rewritten only when its list changes, so that a new configuration recompiles nothing.
        file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
        list(APPEND units "${unit}")
        set(content "")
        set(count 0)
      endif()
    endforeach()
    # GCC takes an included file for a header and warns where its class derives from a file-local
    # one (a test fixture in an anonymous namespace); each file is still included only once.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND units)
      set_source_files_properties(${units} PROPERTIES COMPILE_FLAGS -Wno-subobject-linkage)
    endif()
  endif()
  # Batches of an earlier configuration that no longer exist go (only this name's: "test_gui_0"
  # is not one of "test_gui_text_0"'s).
  file(GLOB old_units "${folder}/${name}_[0-9]*.cpp")
  foreach(old IN LISTS old_units)
    get_filename_component(old_name "${old}" NAME)
    if(old_name MATCHES "^${name}_[0-9]+\\.cpp$" AND NOT old IN_LIST units)
      file(REMOVE "${old}")
    endif()
  endforeach()
  set(${out_var} ${units} PARENT_SCOPE)
endfunction()
