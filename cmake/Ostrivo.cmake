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

# A sanitizer build instruments our own code (and the third-party code it inlines) and links the
# runtimes into every binary. The ThreadSanitizer build runs only the tests where threads meet,
# none of which opens an editor: its product library leaves the editor's code out.
set(OSTRIVO_SANITIZE "" CACHE STRING "Sanitizers for our own code, e.g. address,undefined")
set(OSTRIVO_HEADLESS OFF)
if(OSTRIVO_SANITIZE MATCHES "thread")
  set(OSTRIVO_HEADLESS ON)
endif()

# Flags of the code we write: warnings, the sanitizers, and debug information in a Debug build
# (line tables only under the sanitizers: their reports still name file and line).
set(OSTRIVO_OWN_FLAGS
  -Wall -Wextra -Wpedantic -Wstrict-aliasing -Wuninitialized -Wunused-parameter
  -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wno-implicit-fallthrough
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized> -Wno-ignored-qualifiers -Wswitch-enum
  -Wredundant-decls
  -Wno-strict-overflow -Wshadow -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
  # GCC takes a file included by a batch for a header and warns where its class derives from a
  # file-local one (a test fixture in an anonymous namespace).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
if(OSTRIVO_SANITIZE)
  list(APPEND OSTRIVO_OWN_FLAGS -fsanitize=${OSTRIVO_SANITIZE} -fno-omit-frame-pointer
    $<$<CONFIG:Debug>:-g1>)
  add_link_options(-fsanitize=${OSTRIVO_SANITIZE})
else()
  list(APPEND OSTRIVO_OWN_FLAGS $<$<CONFIG:Debug>:-g>)
endif()

# JUCE's module sources compile with JUCE's defaults: none of our warnings, no debug information,
# and uninstrumented (which keeps the sanitizer builds quick), except under ThreadSanitizer, which
# must see the framework's atomics as well (a hand-over through an uninstrumented one, a lock-free
# FIFO's indices, would look like a race to it). Its tests never run JUCE's graphics and GUI
# modules (they are linked, the plug-in framework refers to them): those compile uninstrumented
# and unoptimised, which takes a fraction of the time. (Their own options also keep them out of
# the batches.)
file(GLOB OSTRIVO_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/juce_*.c" "${JUCE_MODULES_DIR}/*/juce_*.cpp")
set(OSTRIVO_JUCE_GUI_MODULE_SOURCES)
set(OSTRIVO_JUCE_FLAGS -w)
if(OSTRIVO_SANITIZE)
  list(APPEND OSTRIVO_JUCE_FLAGS -g0)
  if(OSTRIVO_SANITIZE MATCHES "thread")
    file(GLOB OSTRIVO_JUCE_GUI_MODULE_SOURCES "${JUCE_MODULES_DIR}/juce_graphics/juce_*.cpp"
      "${JUCE_MODULES_DIR}/juce_gui_basics/juce_*.cpp" "${JUCE_MODULES_DIR}/juce_gui_extra/juce_*.cpp")
  else()
    list(APPEND OSTRIVO_JUCE_FLAGS -fno-sanitize=all)
  endif()
endif()

# Clang fuses a * b + c into one rounding by default where the target has the instruction; GCC in
# ISO mode, which builds the product, never does. The same rounding keeps every kernel's results,
# and the bit-for-bit comparisons between them, those of the product. (The sanitizer builds compile
# with Clang: it compiles instrumented code in about 60 % of GCC's time.)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-ffp-contract=off)
endif()

# A COFF object holds at most 32767 sections unless told otherwise, and a batch of our sources (each
# inline function a section of its own) can need more.
if(MINGW)
  add_compile_options(-Wa,-mbig-obj)
endif()

# The modules the product's code includes (with the ones they need): precompiled once per target.
set(OSTRIVO_PCH_JUCE
  "$<$<COMPILE_LANGUAGE:CXX>:<juce_audio_processors/juce_audio_processors.h$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<juce_dsp/juce_dsp.h$<ANGLE-R>>"
  "$<$<COMPILE_LANGUAGE:CXX>:<juce_gui_extra/juce_gui_extra.h$<ANGLE-R>>")

# Gives a target that compiles our code our flags, and the JUCE module sources among its sources
# JUCE's own (in the folder that defines it).
function(ostrivo_own_code target)
  target_compile_options(${target} PRIVATE ${OSTRIVO_OWN_FLAGS})
  set_source_files_properties(${OSTRIVO_JUCE_MODULE_SOURCES} PROPERTIES
    COMPILE_OPTIONS "${OSTRIVO_JUCE_FLAGS}" SKIP_PRECOMPILE_HEADERS ON)
  if(OSTRIVO_JUCE_GUI_MODULE_SOURCES)
    set_source_files_properties(${OSTRIVO_JUCE_GUI_MODULE_SOURCES} PROPERTIES
      COMPILE_OPTIONS "${OSTRIVO_JUCE_FLAGS};-fno-sanitize=thread;-O0")
  endif()
endfunction()

# Lets a test or benchmark executable link the product library with the same JUCE configuration.
function(ostrivo_link_product target)
  ostrivo_own_code(${target})
  target_link_libraries(${target} PRIVATE Ostrivo)
  target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
  target_compile_definitions(${target} PRIVATE
    $<TARGET_PROPERTY:Ostrivo,COMPILE_DEFINITIONS>)
endfunction()

# Test and benchmark executables: quick to build and to start, since every test folder's cases run
# in processes of their own.
# - Their own code compiles at -O1 in Release and unoptimised under AddressSanitizer (both much
#   quicker to compile; the product they test keeps the build's level).
# - They link at a fixed address (not position-independent): an executable of this size otherwise
#   spends much of its start relocating itself. ThreadSanitizer keeps its usual layout, and a cross
#   build its own.
# - They link with LLVM's linker where the compiler can use it (Debian's lld, which
#   scripts/setup.sh installs), in about half the time of the default one.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" OSTRIVO_HAS_LLD)
endif()
function(ostrivo_test_optimization target)
  if(OSTRIVO_SANITIZE MATCHES "address")
    target_compile_options(${target} PRIVATE -O0)
  elseif(NOT OSTRIVO_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  endif()
endfunction()
function(ostrivo_test_linking target)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT OSTRIVO_SANITIZE MATCHES "thread")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  if(OSTRIVO_HAS_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()
