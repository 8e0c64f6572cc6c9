# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour).
#
# The static MinGW builds of libpng, libjpeg-turbo, FFTW and GoogleTest that
# scripts/setup-windows-libs.sh makes live outside the source tree, in OSTRIVO_MINGW_PREFIX
# (default: ${XDG_CACHE_HOME:-$HOME/.cache}/ostrivo-mingw/prefix); they are searched like the
# toolchain's own libraries.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(OSTRIVO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OSTRIVO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OSTRIVO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OSTRIVO_MINGW_TRIPLE}-windres)

if(NOT OSTRIVO_MINGW_PREFIX)
  if(DEFINED ENV{OSTRIVO_MINGW_PREFIX})
    set(OSTRIVO_MINGW_PREFIX "$ENV{OSTRIVO_MINGW_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(OSTRIVO_MINGW_PREFIX "$ENV{XDG_CACHE_HOME}/ostrivo-mingw/prefix")
  else()
    set(OSTRIVO_MINGW_PREFIX "$ENV{HOME}/.cache/ostrivo-mingw/prefix")
  endif()
endif()
# try_compile projects read this file again; hand them the same folder.
set(ENV{OSTRIVO_MINGW_PREFIX} "${OSTRIVO_MINGW_PREFIX}")

set(CMAKE_FIND_ROOT_PATH /usr/${OSTRIVO_MINGW_TRIPLE} "${OSTRIVO_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config must see the Windows libraries only, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "${OSTRIVO_MINGW_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Plain library names (png, jpeg, z) and their headers resolve in the prefix too.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${OSTRIVO_MINGW_PREFIX}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${OSTRIVO_MINGW_PREFIX}/include")

# Everything links statically, so that the plug-in DLL and the test executables need no MinGW
# runtime DLLs beside them.
set(OSTRIVO_MINGW_LINK_FLAGS "-static -static-libgcc -static-libstdc++ -L${OSTRIVO_MINGW_PREFIX}/lib")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${OSTRIVO_MINGW_LINK_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${OSTRIVO_MINGW_LINK_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${OSTRIVO_MINGW_LINK_FLAGS}")

# Debian's JUCE lives among the host's packages, which a cross build does not search by itself;
# its native juceaide runs during the build as usual.
if(NOT JUCE_DIR)
  file(GLOB _ostrivo_juce_dirs /usr/lib/*/cmake/JUCE-* /usr/lib/cmake/JUCE-*)
  if(_ostrivo_juce_dirs)
    list(GET _ostrivo_juce_dirs 0 _ostrivo_juce_dir)
    set(JUCE_DIR "${_ostrivo_juce_dir}" CACHE PATH "Folder of the host's JUCEConfig.cmake")
  endif()
endif()
