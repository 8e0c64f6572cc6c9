/*
 * Builds PrePostFFTAnalyzer<double> once here; the header's extern template declaration stops
 * other files instantiating it.
 */
#include "dsp/analyzer/PrePostFFTAnalyzer.h"

namespace qvdsp::analyzer
{
template class PrePostFFTAnalyzer<double>;
} // namespace qvdsp::analyzer
