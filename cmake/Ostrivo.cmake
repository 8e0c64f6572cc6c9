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

# Warnings for the code we write; JUCE's own sources compile with their defaults.
set(OSTRIVO_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wstrict-aliasing -Wuninitialized -Wunused-parameter
  -Wsign-compare -Wsign-conversion -Wunreachable-code -Wcast-align -Wno-implicit-fallthrough
  -Wno-maybe-uninitialized -Wno-ignored-qualifiers -Wswitch-enum -Wredundant-decls
  -Wno-strict-overflow -Wshadow -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant
  # Debug information for our own code even where the build leaves it out for third-party code.
  $<$<CONFIG:Debug>:-g>)

# A sanitizer build instruments our own code (and the third-party code it inlines); JUCE's module
# sources compile as usual, which keeps that build quick. Every binary links the runtimes.
set(OSTRIVO_SANITIZE "" CACHE STRING "Sanitizers for our own code, e.g. address,undefined")
if(OSTRIVO_SANITIZE)
  list(APPEND OSTRIVO_WARNING_FLAGS -fsanitize=${OSTRIVO_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${OSTRIVO_SANITIZE})
endif()
# ThreadSanitizer must see the framework's atomics as well: a hand-over through an uninstrumented
# one (a lock-free FIFO's indices) would look like a race to it. So there JUCE is instrumented too.
if(OSTRIVO_SANITIZE MATCHES "thread")
  add_compile_options(-fsanitize=thread)
endif()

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
