// The benchmarks' common band set-up: eight active bands of mixed types, slopes, gains and
// routings spread over the spectrum, as a busy session has them. Message thread.
#pragma once

#include "params/ParamDefs.h"
#include "processor/PluginProcessor.h"

namespace benchsetup
{
inline void setBand (PluginProcessor& p, size_t band, const char* stem, float plain)
{
    auto* param = p.parameters.getParameter (qvp::appendSuffix (stem, band));
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

inline void setEightActiveBands (PluginProcessor& p)
{
    const int types[]{ 0, 1, 2, 3, 4, 0, 0, 2 };
    const float freqs[]{ 100.0f, 60.0f, 9000.0f, 15000.0f, 30.0f, 1500.0f, 4000.0f, 600.0f };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        p.parametersNA.getParameter (qvp::appendSuffix ("active", b))->setValueNotifyingHost (1.0f);
        setBand (p, b, "bypass", 0.0f);
        setBand (p, b, "f_type", float (types[b]));
        setBand (p, b, "freq", freqs[b]);
        setBand (p, b, "gain", b % 2 == 0 ? 6.0f : -4.0f);
        setBand (p, b, "slope", float (b % 4));
        setBand (p, b, "lr_type", float (b % 5));
    }
}
} // namespace benchsetup
