// Lookup of the resources compiled into the plug-in (presets, tables, fonts, images). The data
// is constant for the life of the library; every function may be called from any thread.
#pragma once

#include <cstddef>

/** The bytes of the resource with this name (file name with spaces and dots made "_"), with the
    size set; null and size 0 for an unknown, empty or null name. The name is matched by its
    32-bit hash alone, without a string comparison. */
const char* findEmbeddedResource (const char* resourceName, int& dataSizeInBytes);

/** The number of embedded resources, and each one's name and original file name, in the
    generator's order. */
size_t embeddedResourceCount();
const char* embeddedResourceName (size_t index);
const char* embeddedResourceFilename (size_t index);
