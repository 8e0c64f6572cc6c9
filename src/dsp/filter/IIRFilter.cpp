// Compiles the band filter and the splitters once for the sample type the engine uses, so that the
// product library checks them under the project's warnings.
#include "dsp/filter/IIRFilter.h"
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"

template class qvdsp::filter::IIRFilter<double>;
template class qvdsp::splitter::LRSplitter<double>;
template class qvdsp::splitter::MSSplitter<double>;
