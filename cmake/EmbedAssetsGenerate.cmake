# Writes the header and the source of the embedded resources (see EmbedAssets.cmake); run as
#   cmake -D LIST_FILE=<files, one a line> -D HEADER=<path> -D SOURCE=<path> -D NAMESPACE=<ns>
#         -D HEADER_NAME=<name for #include> -P EmbedAssetsGenerate.cmake
cmake_minimum_required(VERSION 3.22)

foreach(var LIST_FILE HEADER SOURCE NAMESPACE HEADER_NAME)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedAssetsGenerate.cmake needs -D ${var}=...")
  endif()
endforeach()

file(STRINGS "${LIST_FILE}" files)

# The identifier of a file, as JUCE's generator makes it: spaces and dots become underscores,
# every other character that cannot be in an identifier goes, a leading digit gets an underscore.
function(resource_identifier out file_name)
  string(REGEX REPLACE "[ .]" "_" id "${file_name}")
  string(REGEX REPLACE "[^A-Za-z0-9_]" "" id "${id}")
  if(id STREQUAL "")
    set(id "unknown")
  elseif(id MATCHES "^[0-9]")
    set(id "_${id}")
  endif()
  set(${out} "${id}" PARENT_SCOPE)
endfunction()

# A C++ string literal's body for any text (paths and names may hold quotes or backslashes).
function(cxx_escape out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(header_entries "")
set(asm "")
set(symbols "")
set(pointers "")
set(cases "")
set(names "")
set(file_names "")
set(digests "")
set(identifiers "")
set(index 0)
foreach(path IN LISTS files)
  if(path STREQUAL "")
    continue()
  endif()
  get_filename_component(file_name "${path}" NAME)
  resource_identifier(id "${file_name}")
  if(id IN_LIST identifiers)
    message(FATAL_ERROR "Two embedded files have the identifier ${id}: rename one (${path})")
  endif()
  list(APPEND identifiers "${id}")
  file(SIZE "${path}" size)
  file(SHA1 "${path}" digest)
  cxx_escape(path_text "${path}")
  cxx_escape(name_text "${file_name}")
  # The assembler sees the path inside a C++ string literal: escape it for both.
  cxx_escape(asm_path "${path_text}")
  set(label "ostrivo_embedded_${index}")

  string(APPEND header_entries
    "    extern const char*   ${id};\n    const int            ${id}Size = ${size};\n\n")
  string(APPEND asm
    "    \".balign 16\\n\"\n"
    "    OSTRIVO_EMBED_GLOBAL (\"${label}\")\n"
    "    \"${label}:\\n\"\n"
    "    \".incbin \\\"${asm_path}\\\"\\n\"\n"
    "    \"${label}_end:\\n\"\n"
    "    \".byte 0\\n\"\n"
    "    \".if ${label}_end - ${label} != ${size}\\n\"\n"
    "    \".error \\\"${asm_path} is not ${size} bytes long: build again\\\"\\n\"\n"
    "    \".endif\\n\"\n")
  string(APPEND symbols "extern \"C\" OSTRIVO_EMBED_HIDDEN const char ${label}[];\n")
  string(APPEND pointers "const char* ${id} = ${label};\n")
  string(APPEND cases "        case hashOf (\"${id}\"): numBytes = ${size}; return ${id};\n")
  string(APPEND names "    \"${id}\",\n")
  string(APPEND file_names "    \"${name_text}\",\n")
  string(APPEND digests "// ${digest} ${name_text}\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE "${HEADER}" "// Made by the build from the asset files (cmake/EmbedAssetsGenerate.cmake): do not edit.
#pragma once

namespace ${NAMESPACE}
{
${header_entries}    // Number of elements in the namedResourceList and originalFileNames arrays.
    const int namedResourceListSize = ${index};

    // Points to the start of a list of resource names.
    extern const char* namedResourceList[];

    // Points to the start of a list of resource filenames.
    extern const char* originalFilenames[];

    // The data and size of the resource with this name (null and size unchanged when none has its
    // name's hash).
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

    // The original file name of the resource with this name (null when there is none).
    const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);
}
")

file(WRITE "${SOURCE}" "// Made by the build from the asset files (cmake/EmbedAssetsGenerate.cmake): do not edit.
// The files' bytes are assembled in as they are; their SHA-1 digests when this was written:
${digests}
#include \"${HEADER_NAME}\"

#include <cstring>

#if defined(__ELF__)
    #define OSTRIVO_EMBED_SECTION \".section .rodata.ostrivo_embedded,\\\"a\\\"\\n\"
    #define OSTRIVO_EMBED_GLOBAL(label) \".globl \" label \"\\n.hidden \" label \"\\n\"
    #define OSTRIVO_EMBED_HIDDEN __attribute__ ((visibility (\"hidden\")))
#elif defined(_WIN32)
    #define OSTRIVO_EMBED_SECTION \".section .rdata,\\\"dr\\\"\\n\"
    #define OSTRIVO_EMBED_GLOBAL(label) \".globl \" label \"\\n\"
    #define OSTRIVO_EMBED_HIDDEN
#else
    #error \"Embedded resources: no section for this object format\"
#endif

// clang-format off
asm (OSTRIVO_EMBED_SECTION
${asm}    \".text\\n\");
// clang-format on

${symbols}
namespace ${NAMESPACE}
{
${pointers}
const char* namedResourceList[] = {
${names}};

const char* originalFilenames[] = {
${file_names}};

namespace
{
    constexpr unsigned int hashOf (const char* name)
    {
        unsigned int hash = 0;
        while (*name != 0)
            hash = 31 * hash + (unsigned int) *name++;
        return hash;
    }
} // namespace

const char* getNamedResource (const char* resourceNameUTF8, int& numBytes)
{
    const unsigned int hash = resourceNameUTF8 == nullptr ? 0 : hashOf (resourceNameUTF8);
    switch (hash)
    {
${cases}        default:
            break;
    }
    return nullptr;
}

const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)
{
    for (int i = 0; i < namedResourceListSize; ++i)
        if (std::strcmp (namedResourceList[i], resourceNameUTF8) == 0)
            return originalFilenames[i];
    return nullptr;
}
} // namespace ${NAMESPACE}
")
