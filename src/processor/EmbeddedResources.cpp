/*
 * Thin wrappers over the generated BinaryData tables: a lookup by name that refuses a null or
 * empty name before searching, and indexed access to both name lists.
 */
#include "processor/EmbeddedResources.h"

#include <BinaryData.h>

const char* findEmbeddedResource (const char* resourceName, int& dataSizeInBytes)
{
    // Cleared first, so each refused name reports size 0.
    dataSizeInBytes = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;
    return BinaryData::getNamedResource (resourceName, dataSizeInBytes);
}

size_t embeddedResourceCount()
{
    return size_t (BinaryData::namedResourceListSize);
}

const char* embeddedResourceName (size_t index)
{
    // The index must be below embeddedResourceCount().
    return BinaryData::namedResourceList[index];
}

const char* embeddedResourceFilename (size_t index)
{
    return BinaryData::originalFilenames[index];
}
