/*
 * Builds ConflictAnalyzer<double> once here; the header's extern template declaration stops other
 * files instantiating it.
 */
#include "dsp/analyzer/ConflictAnalyzer.h"

namespace qvdsp::analyzer
{
template class ConflictAnalyzer<double>;
} // namespace qvdsp::analyzer
