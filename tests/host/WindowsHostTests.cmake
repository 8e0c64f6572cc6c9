# The Windows x64 build's host-level tests run under Wine from the Linux build's CTest, so that one
# CTest run covers both bundles.
#
# In the Windows cross build (preset "windows") this file only records where the test executable
# and the plug-in DLL are. In the Linux build, OSTRIVO_WINDOWS_BUILD_DIR names that build (empty:
# no Windows tests); each of its test cases then runs as a CTest test in a Wine prefix of its own,
# given the plug-in's inner DLL in OSTRIVO_VST3_PATH (JUCE's Windows VST3 hosting does not open
# bundle folders), and the DLL's exports and imports are checked from the built file.

if(CMAKE_CROSSCOMPILING)
  if(WIN32)
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/ostrivo-windows-artefacts.cmake" CONTENT
      "set(OSTRIVO_WINDOWS_HOST_TESTS [==[$<TARGET_FILE:ostrivo_host_tests>]==])
set(OSTRIVO_WINDOWS_PLUGIN_DLL [==[$<TARGET_FILE:Ostrivo_VST3>]==])
")
  endif()
  return()
endif()

set(OSTRIVO_WINDOWS_BUILD_DIR "" CACHE PATH
  "Binary folder of a configured Windows build whose host tests CTest runs under Wine")
if(NOT OSTRIVO_WINDOWS_BUILD_DIR)
  return()
endif()

set(artefacts "${OSTRIVO_WINDOWS_BUILD_DIR}/ostrivo-windows-artefacts.cmake")
if(NOT EXISTS "${artefacts}")
  message(FATAL_ERROR
    "${OSTRIVO_WINDOWS_BUILD_DIR} is not a configured Windows build (cmake --preset windows)")
endif()
include("${artefacts}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${artefacts}")

add_executable(ostrivo_host_tests_windows IMPORTED)
set_target_properties(ostrivo_host_tests_windows PROPERTIES
  IMPORTED_LOCATION "${OSTRIVO_WINDOWS_HOST_TESTS}"
  CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_SOURCE_DIR}/../support/wine-run.sh;${CMAKE_CURRENT_BINARY_DIR}/wine/prefix")

string(REPLACE "/" "\\" dll_windows_path "Z:${OSTRIVO_WINDOWS_PLUGIN_DLL}")
# Listing the tests the first time also makes the template Wine prefix.
gtest_discover_tests(ostrivo_host_tests_windows
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 300
  TEST_PREFIX "${OSTRIVO_TEST_PREFIX}windows.host."
  PROPERTIES ENVIRONMENT "OSTRIVO_VST3_PATH=${dll_windows_path}")

foreach(check IN ITEMS exports imports)
  add_test(NAME "${OSTRIVO_TEST_PREFIX}windows.dll.${check}"
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/../support/check-windows-dll.sh"
      ${check} "${OSTRIVO_WINDOWS_PLUGIN_DLL}")
endforeach()
