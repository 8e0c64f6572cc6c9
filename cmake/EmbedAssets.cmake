# Embedded resources: the bytes of each asset file go into the library as they are, through the
# assembler's .incbin, instead of as a C++ array literal per file (which the compiler parses byte by
# byte, minutes of CPU for a few megabytes). One generated source holds them all, with the lookup
# functions and the header that JUCE's binary-data generator would write:
#
#   ostrivo_embed_assets(<target> NAMESPACE <ns> HEADER_NAME <header> SOURCES <files>...)
#
# makes the static library <target>, whose users include <header> and find namespace <ns> with the
# same names as JUCE's: one "const char* <identifier>" and "<identifier>Size" per file, the lists
# namedResourceList, originalFilenames and namedResourceListSize, getNamedResource (matched by the
# name's 31-multiplier hash alone) and getNamedResourceOriginalFilename. Every resource starts
# 16-byte aligned and is followed by a zero byte. The source is made again only when an asset or
# the list changes. (A compiler cache does not store its object: ccache sees the .incbin and leaves
# it to the compiler, which takes under a second.)

set(OSTRIVO_EMBED_ASSETS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedAssetsGenerate.cmake")

function(ostrivo_embed_assets target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAMESPACE;HEADER_NAME" "SOURCES")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(header "${folder}/include/${arg_HEADER_NAME}")
  set(source "${folder}/${target}.cpp")
  set(list_file "${folder}/files.txt")

  # The list goes to the generator in a file (names may hold spaces); rewritten only when it changes.
  string(REPLACE ";" "\n" content "${arg_SOURCES}")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${content}\n" @ONLY)

  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND "${CMAKE_COMMAND}" -D "LIST_FILE=${list_file}" -D "HEADER=${header}"
      -D "SOURCE=${source}" -D "NAMESPACE=${arg_NAMESPACE}" -D "HEADER_NAME=${arg_HEADER_NAME}"
      -P "${OSTRIVO_EMBED_ASSETS_SCRIPT}"
    DEPENDS "${list_file}" "${OSTRIVO_EMBED_ASSETS_SCRIPT}" ${arg_SOURCES}
    COMMENT "Embedding ${target}"
    VERBATIM)

  add_library(${target} STATIC "${source}")
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC "${folder}/include")
  # The assembler reads the files themselves: a change of one re-assembles the source.
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${arg_SOURCES}")
  # Clang's own assembler cannot check an included file's length (it takes the distance between
  # two labels around the bytes for unknown before layout): its builds hand the source to the
  # system's assembler, as GCC does.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -fno-integrated-as)
  endif()
endfunction()
