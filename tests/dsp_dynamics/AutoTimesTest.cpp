// Automatic attack and release: the shipped model, its hand-over to the audio thread, and the
// handler that writes the band's parameters.
#include "ParamFixture.h"
#include "TestSupport.h"
#include "dsp/auto/OneParaVals.h"
#include "dsp/auto/OstrivoParaHandler.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::pumpMessagesUntil;
using testing_support::readAsset;

namespace
{
// The engine's model tree "CrestFreqParams" with its two models, loaded from the shipped files.
struct Models
{
    // Each model's tree is appended here in order, so child 0 is Attack and child 1 is Release;
    // the tests reach them by these positions.
    juce::ValueTree crestFreqTree{ "CrestFreqParams" };
    // Same order as the tree's children: index 0 is Attack and index 1 is Release.
    juce::OwnedArray<OneParaVals> paraVals;

    // With load false the trees exist but hold no model text; adoptNewValues still runs, so tests
    // that load text themselves must adopt again before lookUp sees it.
    explicit Models (bool load = true)
    {
        for (const char* name : { "Attack", "Release" })
        {
            crestFreqTree.appendChild (OneParaVals::createModelTree (name, 4), nullptr);
            // Each model is bound to the child just appended, the last one, so it reads its own
            // tree.
            paraVals.add (new OneParaVals (
                name, crestFreqTree.getChild (crestFreqTree.getNumChildren() - 1), 4));
        }
        if (load)
        {
            OneParaVals::loadModelText (crestFreqTree.getChild (0), readAsset ("def_att.xml"));
            OneParaVals::loadModelText (crestFreqTree.getChild (1), readAsset ("def_rel.xml"));
        }
        for (auto* model : paraVals)
            model->adoptNewValues(); // what the audio thread does at its next block
    }

    OneParaVals& attack() { return *paraVals[0]; }
    OneParaVals& release() { return *paraVals[1]; }
};

// Tolerances differ by field: 1e-3 for main, 1e-4 for target and 1e-6 for the smoothing and mix
// values, all compared as floats.
void expectRow (const OneParaVals::Row& row, float main, float target, float peak, float rms,
                float mix)
{
    EXPECT_NEAR (row.main, main, 1e-3f);
    EXPECT_NEAR (row.target, target, 1e-4f);
    EXPECT_NEAR (row.peak, peak, 1e-6f);
    EXPECT_NEAR (row.rms, rms, 1e-6f);
    EXPECT_NEAR (row.mix, mix, 1e-6f);
}
} // namespace

// The tree path goes model, then its first child holding the rows, then a row, as the inline text
// in a later test shows; 50 Hz lies below the lowest bound of 120 and reads the first row, and
// 1000 Hz lies between 600 and 3200 and reads the third; for release, 300 Hz reads the second row
// and 8000 Hz the last.
TEST (OneParaVals, ShippedModelsHoldTheirTables)
{
    Models models;
    EXPECT_EQ (models.paraVals[0]->getName(), "Attack");
    EXPECT_EQ (models.paraVals[1]->getName(), "Release");
    EXPECT_NEAR (
        static_cast<double> (models.crestFreqTree.getChild (0).getChild (0).getChild (0)["main"]),
        1150.0, 1e-3);
    EXPECT_NEAR (
        static_cast<double> (models.crestFreqTree.getChild (1).getChild (0).getChild (3)["mix"]),
        1.0, 1e-9);

    expectRow (models.attack().lookUp (50.0f), 1150.0f, 150.0f, 0.99f, 0.99f, 0.65f);
    expectRow (models.attack().lookUp (1000.0f), 200.0f, 20.0f, 0.99f, 0.99f, 0.42f);
    expectRow (models.release().lookUp (300.0f), 3000.0f, 460.0f, 0.98f, 0.47f, 0.81f);
    expectRow (models.release().lookUp (8000.0f), 1000.0f, 115.0f, 0.82f, 0.39f, 1.0f);
}

struct BlendCase
{
    float freq;
    float attackMain;
};

// Names each parameter by its frequency in gtest's failure output.
void PrintTo (const BlendCase& c, std::ostream* os)
{
    *os << c.freq << " Hz";
}

class OneParaValsBlendTest : public ::testing::TestWithParam<BlendCase>
{
};

// At 500 Hz the blend runs from 400 to 600, so the weight is 0.5 and the result is 600 + (200 -
// 600) x 0.5 = 400; at 3800 Hz, the top bound, only the fourth row counts.
TEST_P (OneParaValsBlendTest, CrossoverBoundsBlendNeighbouringRows)
{
    Models models;
    EXPECT_NEAR (models.attack().lookUp (GetParam().freq).main, GetParam().attackMain, 1e-3f);
}

// Crossovers 140 +- 20, 500 +- 100, 3500 +- 300 give bounds 120, 160, 400, 600, 3200, 3800 Hz.
INSTANTIATE_TEST_SUITE_P (
    Bounds, OneParaValsBlendTest,
    ::testing::Values (BlendCase{ 119.9f, 1150.0f }, BlendCase{ 120.0f, 1150.0f },
                       BlendCase{ 130.0f, 1012.5f }, // 1150 + (600 - 1150) x 0.25
                       BlendCase{ 160.0f, 600.0f },  // the blend is open at its top
                       BlendCase{ 500.0f, 400.0f },  // half-way between 600 and 200
                       BlendCase{ 3800.0f, 165.0f }));

// Loading writes only the tree: lookUp still reads 0 until adoptNewValues, which returns true once
// for the new values and false when nothing new has arrived.
TEST (OneParaVals, NewValuesReachLookUpOnlyThroughTheAudioThreadHandOver)
{
    Models models (false);
    OneParaVals::loadModelText (models.crestFreqTree.getChild (0), readAsset ("def_att.xml"));
    EXPECT_EQ (models.attack().lookUp (1000.0f).main, 0.0f);
    EXPECT_TRUE (models.attack().adoptNewValues());
    EXPECT_FALSE (models.attack().adoptNewValues());
    EXPECT_NEAR (models.attack().lookUp (1000.0f).main, 200.0f, 1e-3f);
}

// The crosses give bounds of val +- fade, so 250 Hz falls between 210 and 290 and reads the third
// row, main 30; the unknown "extra" attribute and the Extra element are not copied.
TEST (OneParaVals, LoadedTreeIsCopiedByPositionAndOnlyForKnownProperties)
{
    Models models (false);
    const juce::String text = R"(<Attack>
          <Bands>
            <Vals main="10" target="1" peak="0.5" rms="0.5" mix="0.5" extra="7"/>
            <Vals main="20" target="2" peak="0.5" rms="0.5" mix="0.5"/>
            <Vals main="30" target="3" peak="0.5" rms="0.5" mix="0.5"/>
          </Bands>
          <CrossPoints><Cross val="100" fade="10"/><Cross val="200" fade="10"/>
            <Cross val="300" fade="10"/><Cross val="400" fade="10"/></CrossPoints>
          <Extra/>
        </Attack>)";
    OneParaVals::loadModelText (models.crestFreqTree.getChild (0), text);
    models.attack().adoptNewValues();

    const auto fourth = models.crestFreqTree.getChild (0).getChild (0).getChild (3);
    EXPECT_FALSE (fourth.hasProperty ("extra"));
    EXPECT_TRUE (fourth["main"].isVoid()); // the missing fourth row is void ...
    expectRow (models.attack().lookUp (1000.0f), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); // ... read as 0
    EXPECT_NEAR (models.attack().lookUp (250.0f).main, 30.0f, 1e-4f);
    EXPECT_FALSE (
        models.crestFreqTree.getChild (0).getChild (0).getChild (0).hasProperty ("extra"));
}

// Empty text leaves every field at zero, even for a frequency below the first cross.
TEST (OneParaVals, MissingModelUsesTheLastRowOfZeros)
{
    Models models (false);
    OneParaVals::loadModelText (models.crestFreqTree.getChild (0), {});
    models.attack().adoptNewValues();
    expectRow (models.attack().lookUp (50.0f), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

namespace
{
// Band 2's attack (or release) handler bound to the parameter tree, as the engine binds it.
struct HandlerFixture
{
    // params and models are declared before handler, so the handler, which holds pointers into
    // both, is destroyed first.
    ParamTree params;
    Models models;
    std::unique_ptr<OstrivoParaHandler> handler;

    // Binds the six parameters of band "02"; a non-empty modelName replaces "Attack" or "Release"
    // as the model the handler looks for.
    explicit HandlerFixture (bool isAttack = true, const juce::String& modelName = {})
    {
        const juce::String s = "02";
        const juce::String name =
            modelName.isNotEmpty() ? modelName : (isAttack ? "Attack" : "Release");
        auto p = [this] (const juce::String& id) { return &params.param (id); };
        handler = isAttack
                      ? std::make_unique<OstrivoParaHandler> (
                          models.paraVals, name, p ("attack" + s), p ("targetAttackParam" + s),
                          p ("attackPeakSmoothParam" + s), p ("attackRmsSmoothParam" + s),
                          p ("attackMixParam" + s), p ("autoAttack" + s))
                      : std::make_unique<OstrivoParaHandler> (
                          models.paraVals, name, p ("release" + s), p ("targetReleaseParam" + s),
                          p ("releasePeakSmoothParam" + s), p ("releaseRmsSmoothParam" + s),
                          p ("releaseMixParam" + s), p ("autoRelease" + s));
    }

    // Switches auto mode by writing 1 or 0 through setValueNotifyingHost on the auto parameter of
    // band 02.
    void setAuto (bool on, bool isAttack = true)
    {
        params.param (isAttack ? "autoAttack02" : "autoRelease02")
            .setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    // Runs the message loop until the handler has no pending update, and fails the test if
    // pumpMessagesUntil gives up.
    void deliver()
    {
        ASSERT_TRUE (pumpMessagesUntil ([this] { return !handler->isUpdatePending(); }));
    }
};
} // namespace

// At 1000 Hz the handler copies the third attack row into the parameters, while the host-visible
// attack02 takes the crest time (150), not the row's main time (200); freq is then reset to 0.
TEST (OstrivoParaHandler, AutoAttackAtOneKilohertzTakesRowTwoAndTheCrestTime)
{
    HandlerFixture f;
    f.setAuto (true);
    f.handler->freq = 1000.0f;
    f.handler->crestTime = 150.0f;
    f.handler->triggerAsyncUpdate();
    f.deliver();

    EXPECT_NEAR (f.handler->getMainPara()->get(), 200.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("targetAttackParam02"), 20.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("attackPeakSmoothParam02"), 0.99f, 1e-4f);
    EXPECT_NEAR (f.params.plain ("attackRmsSmoothParam02"), 0.99f, 1e-4f);
    EXPECT_NEAR (f.params.plain ("attackMixParam02"), 0.42f, 1e-4f);
    EXPECT_NEAR (f.params.plain ("attack02"), 150.0f, 0.05f);
    EXPECT_EQ (f.handler->freq.load(), 0.0f);
}

// Only the last value written to freq before delivery counts: 8000 Hz reads the release model's
// last row, with main 1000, target 115 and mix 1.
TEST (OstrivoParaHandler, AutoReleaseUsesTheReleaseModelAndOnlyTheLastFrequency)
{
    HandlerFixture f (false);
    f.setAuto (true, false);
    f.handler->freq = 130.0f;
    f.handler->freq = 8000.0f; // a second change before the update: only this one applies
    f.handler->crestTime = 900.0f;
    f.handler->triggerAsyncUpdate();
    f.deliver();

    EXPECT_NEAR (f.handler->getMainPara()->get(), 1000.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("targetReleaseParam02"), 115.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("releaseMixParam02"), 1.0f, 1e-4f);
    EXPECT_NEAR (f.params.plain ("release02"), 900.0f, 0.05f);
}

// At 130 Hz the blended main time is 1012.5, the same as the crest time, and every event recorded
// on attack02 must be of kind 'v'.
TEST (OstrivoParaHandler, MainTimeFollowsTheBlendAndReachesTheOutputAtOnce)
{
    HandlerFixture f;
    f.setAuto (true);
    f.handler->freq = 130.0f;
    f.handler->crestTime = 1012.5f;
    ParameterRecorder recorder (f.params.param ("attack02"));
    f.handler->triggerAsyncUpdate();
    f.deliver();

    EXPECT_NEAR (f.handler->getMainPara()->get(), 1012.5f, 0.05f);
    // The main time went to "attack" first (no gesture), then the crest time.
    ASSERT_GE (recorder.events.size(), 1u);
    for (const auto& e : recorder.events)
        EXPECT_EQ (e.kind, 'v');
}

// Auto is off by default, so the update changes nothing and leaves freq at 1000, and moving the
// main time to 700 does not reach attack02.
TEST (OstrivoParaHandler, DirectModeChangesNothing)
{
    HandlerFixture f;
    f.params.setPlain ("attack02", 300.0f);
    f.handler->freq = 1000.0f;
    f.handler->crestTime = 50.0f;
    f.handler->triggerAsyncUpdate();
    f.deliver();
    EXPECT_NEAR (f.params.plain ("attack02"), 300.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("targetAttackParam02"), 100.0f, 0.05f); // its default
    EXPECT_EQ (f.handler->freq.load(), 1000.0f);                         // still pending

    f.handler->getMainPara()->setValueNotifyingHost (
        f.handler->getMainPara()->convertTo0to1 (700.0f));
    EXPECT_NEAR (f.params.plain ("attack02"), 300.0f, 0.05f);
}

// syncWithOutput copies attack02's plain value, 333, into the main time and leaves attack02 as it
// was.
TEST (OstrivoParaHandler, SyncTakesTheHostVisibleTimeIntoTheMainTime)
{
    HandlerFixture f;
    f.setAuto (true);
    f.params.setPlain ("attack02", 333.0f);
    f.handler->syncWithOutput();
    EXPECT_NEAR (f.handler->getMainPara()->get(), 333.0f, 0.05f);
    EXPECT_NEAR (f.params.plain ("attack02"), 333.0f, 0.05f);
}

// "Sustain" matches neither model name, so the handler falls back to paraVals[0].
TEST (OstrivoParaHandler, UnknownModelNameBindsTheFirstModel)
{
    HandlerFixture f (true, "Sustain");
    EXPECT_EQ (f.handler->getModel(), f.models.paraVals[0]);
}

TEST (OstrivoParaHandler, CrestTimeMovesFromMainTowardsTargetWithTheCrest)
{
    HandlerFixture f;
    f.params.setPlain ("attackPeakSmoothParam02", 0.0f);
    f.params.setPlain ("attackRmsSmoothParam02", 0.0f);
    f.params.setPlain ("attackMixParam02", 0.42f);
    f.params.setPlain ("targetAttackParam02", 20.0f);
    f.handler->getMainPara()->setValueNotifyingHost (
        f.handler->getMainPara()->convertTo0to1 (200.0f));

    // First block from rest, peak 0 dB, reduction 1 dB, smoothing 0 (coefficients 0.9):
    // peak state max(1, 0.1 x 0) = 1, RMS state 0.1 x 1 = 0.1, crest 10, so the time is
    // 200 + 0.42 x (20 - 200) x (1 - 1/10) = 131.96 ms.
    f.handler->updateCrestTime (0.0f, 1.0f);
    EXPECT_NEAR (f.handler->crestTime.load(), 131.96f, 0.01f);
    // Computing a crest time also queues an update for the handler.
    EXPECT_TRUE (f.handler->isUpdatePending());

    // No reduction at all: the RMS state stays 0 and the time is the main time.
    HandlerFixture g;
    g.handler->getMainPara()->setValueNotifyingHost (
        g.handler->getMainPara()->convertTo0to1 (200.0f));
    // Fixture g keeps its default smoothing, mix and target; only the main time is set.
    g.handler->updateCrestTime (-20.0f, 0.0f);
    EXPECT_NEAR (g.handler->crestTime.load(), 200.0f, 0.01f);
}
