# The framework's VST3 wrapper goes into the bundle from a copy patched here, in the build folder;
# the framework's own files are never changed.
#
# Why: the wrapper ends the component state that it saves with a private-data section (the host
# bypass): an 8-byte zero, the data, its size in 8 bytes and the identifier "JUCEPrivateData". On
# restore it takes that size from the project file unchecked, so a forged one (huge, negative, one
# past the end) makes it read far outside the state and hand the plug-in a size beyond it: the host
# crashes. And it reads the data with ValueTree::readFromData, which follows the counts and the
# nesting it finds (a deeply nested tree overflows the stack, a count of 2^31 properties keeps it
# busy for minutes). Patched:
# - a size that does not fit between the section's 8-byte zero and its own field refuses the whole
#   state (nothing of it is restored, as with any other state the plug-in refuses);
# - of the private data only the exact bytes that the wrapper writes (the bypass on or off) are
#   read; anything else leaves the bypass as it is.
# A framework whose wrapper reads differently stops the configuration, so that the patch is looked
# at again rather than silently left out.

set(OSTRIVO_WRAPPER_SOURCE
  "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(OSTRIVO_PATCHED_WRAPPER "${CMAKE_BINARY_DIR}/juce-patched/juce_VST3_Wrapper.cpp")

set(size_original [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])
set(size_patched [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // (Patched by the plug-in's build: a size from the project that does not fit in
                // front of its field, behind the section's 8-byte zero, refuses the state.)
                const auto fixedTrailerSize = jucePrivDataIdentifierSize + 2 * sizeof (uint64);
                if (size < fixedTrailerSize || privateDataSize > size - fixedTrailerSize)
                    return;

                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])

set(data_original [=[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
]=])
set(data_patched [=[
                // (Patched by the plug-in's build: only what writeJucePrivateStateInformation
                // writes is read, byte for byte; other data leaves the bypass as it is.)
                for (const auto bypassed : { false, true })
                {
                    MemoryOutputStream written;
                    ValueTree privateData (kJucePrivateDataIdentifier);
                    privateData.setProperty ("Bypass", var (bypassed), nullptr);
                    privateData.writeToStream (written);
                    if (written.getDataSize() == static_cast<size_t> (sizeInBytes)
                        && std::memcmp (written.getData(), data, written.getDataSize()) == 0)
                        setBypassed (bypassed);
                }
]=])

file(READ "${OSTRIVO_WRAPPER_SOURCE}" wrapper)
foreach(part IN ITEMS size data)
  string(FIND "${wrapper}" "${${part}_original}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${OSTRIVO_WRAPPER_SOURCE} no longer reads its private data as "
      "cmake/PatchedVST3Wrapper.cmake expects: look at the patch again")
  endif()
  string(REPLACE "${${part}_original}" "${${part}_patched}" wrapper "${wrapper}")
endforeach()
# Written only when it changed, so that a new configuration compiles nothing again.
set(written "")
if(EXISTS "${OSTRIVO_PATCHED_WRAPPER}")
  file(READ "${OSTRIVO_PATCHED_WRAPPER}" written)
endif()
if(NOT written STREQUAL wrapper)
  file(WRITE "${OSTRIVO_PATCHED_WRAPPER}" "${wrapper}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${OSTRIVO_WRAPPER_SOURCE}")

# The copy takes the place of the module's VST3 translation unit (which only includes the
# wrapper); the wrapper's own relative includes ("../utility/...") resolve from the module's
# folder. It compiles as the framework's other sources do.
get_target_property(client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FILTER client_sources EXCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES
  INTERFACE_SOURCES "${client_sources};${OSTRIVO_PATCHED_WRAPPER}")
set_source_files_properties("${OSTRIVO_PATCHED_WRAPPER}" PROPERTIES
  INCLUDE_DIRECTORIES "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3"
  COMPILE_OPTIONS "${OSTRIVO_JUCE_FLAGS}"
  SKIP_PRECOMPILE_HEADERS ON
  SKIP_UNITY_BUILD_INCLUSION ON)
