// The engine's mirrors of its bands for the display: type, order and frequency in both sets, the
// static gain (scaled) and Q in both, the display set written only for a change above 1e-6.
#include "EngineRig.h"
#include "params/ParamDefs.h"
#include "support/ControllerTestHook.h"

#include <gtest/gtest.h>

namespace
{
using namespace enginetest;

TEST (DisplayMirrors, FollowTheBandsSettings)
{
    Rig rig;
    rig.set ("scale", -50.0f);
    rig.setBand (3, "f_type", float (qvp::highShelf));
    rig.setBand (3, "slope", 4.0f);
    rig.setBand (3, "freq", 2500.0f);
    rig.setBand (3, "gain", 10.0f);
    rig.setBand (3, "Q", 2.0f);

    qvp::ControllerTestHook c (rig.processor.controller);
    for (const IdealFilterSettings* m :
         { static_cast<const IdealFilterSettings*> (&c.idealFilters[3]),
           static_cast<const IdealFilterSettings*> (&c.plainIdealFilters[3]) })
    {
        EXPECT_EQ (m->getFilterType(), qvp::highShelf);
        EXPECT_EQ (m->getOrder(), 12u);
        EXPECT_NEAR (m->getFreq(), 2500.0, 0.01);
        EXPECT_NEAR (m->getGain(), -5.0, 1e-6);
        EXPECT_NEAR (m->getQ(), 2.0, 1e-5);
        EXPECT_DOUBLE_EQ (m->getSampleRate(), 48000.0);
    }

    // The scale moves both sets; the sample rate of the host does not.
    rig.set ("scale", 200.0f);
    rig.prepare (96000.0, 256);
    EXPECT_NEAR (c.idealFilters[3].getGain(), 20.0, 1e-6);
    EXPECT_NEAR (c.plainIdealFilters[3].getGain(), 20.0, 1e-6);
    EXPECT_DOUBLE_EQ (c.idealFilters[3].getSampleRate(), 48000.0);
}

TEST (DisplayMirrors, ResendingTheSameGainRaisesOnlyThePlainSetsFlag)
{
    Rig rig;
    rig.setBand (1, "gain", 6.0f);
    qvp::ControllerTestHook c (rig.processor.controller);
    c.idealFilters[1].toUpdate.exchange (false);
    c.plainIdealFilters[1].toUpdate.exchange (false);

    // The listener as a host delivers the same value again.
    auto& attach = rig.processor.filtersAttach;
    attach.parameterChanged (1, &qvp::BandParameterRefs::gain, 6.0f);
    EXPECT_FALSE (c.idealFilters[1].toUpdate.load());
    EXPECT_TRUE (c.plainIdealFilters[1].toUpdate.load());

    attach.parameterChanged (1, &qvp::BandParameterRefs::freq, 1000.0f); // always stored
    EXPECT_TRUE (c.idealFilters[1].toUpdate.load());
}
} // namespace
